# What this tree's programs accept, written for the publisher (kvlpublish --trust-from
# this tree): it checks the launcher's files against the CA and signers they were signed
# for, and warns of a publisher key they would not take. Public data only.
if(KVL_SIGN_CERT)
  set(KVL_TRUST_CA ${KVL_SIGN_CERT})
else()
  set(KVL_TRUST_CA ${KVL_SIGNING_DIR}/dev-ca.pem)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/kvlpublish-trust.txt
  "# Written by the build: what the programs of this tree accept.\n"
  "signing-ca ${KVL_TRUST_CA}\n"
  "signers ${KVL_TRUSTED_SIGNERS}\n"
  "publisher-keys ${KVL_PUBLISHER_KEYS}\n")
