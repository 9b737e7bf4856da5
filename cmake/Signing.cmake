# Code signing of every program the Windows tree produces.
# Without KVL_SIGN_CERT/KVL_SIGN_KEY the build makes a throwaway CA and a code-signing
# certificate inside the build tree; no private key ever leaves it.
find_program(OPENSSL openssl REQUIRED)
find_program(OSSLSIGNCODE osslsigncode REQUIRED)

set(KVL_SIGNING_DIR ${CMAKE_BINARY_DIR}/signing)

# kvl_make_cert(name subject): a CA-issued code-signing certificate <name>.pem/.key,
# its chain <name>-chain.pem and its SHA-256 thumbprint in KVL_THUMB_<name>.
function(kvl_make_cert name subject)
  set(dir ${KVL_SIGNING_DIR})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${name}-chain.pem)
    file(WRITE ${dir}/${name}.ext
      "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n")
    execute_process(COMMAND ${OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 3650
        -subj "/CN=${subject} Root" -keyout ${dir}/${name}-ca.key -out ${dir}/${name}-ca.pem
      RESULT_VARIABLE r1 OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${OPENSSL} req -newkey rsa:2048 -nodes -subj "/CN=${subject}"
        -keyout ${dir}/${name}.key -out ${dir}/${name}.csr
      RESULT_VARIABLE r2 OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${OPENSSL} x509 -req -in ${dir}/${name}.csr -CA ${dir}/${name}-ca.pem
        -CAkey ${dir}/${name}-ca.key -CAcreateserial -days 3650 -extfile ${dir}/${name}.ext
        -out ${dir}/${name}.pem
      RESULT_VARIABLE r3 OUTPUT_QUIET ERROR_QUIET)
    if(r1 OR r2 OR r3)
      message(FATAL_ERROR "could not make the ${name} signing certificate")
    endif()
    file(READ ${dir}/${name}.pem leaf)
    file(READ ${dir}/${name}-ca.pem root)
    file(WRITE ${dir}/${name}-chain.pem "${leaf}${root}")
  endif()
  kvl_thumbprint(${dir}/${name}.pem thumb)
  set(KVL_THUMB_${name} ${thumb} PARENT_SCOPE)
endfunction()

function(kvl_thumbprint pem out)
  execute_process(COMMAND ${OPENSSL} x509 -in ${pem} -noout -fingerprint -sha256
    OUTPUT_VARIABLE fp RESULT_VARIABLE r OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(r)
    message(FATAL_ERROR "cannot read the certificate ${pem}")
  endif()
  string(REGEX REPLACE ".*=" "" fp "${fp}")
  string(REPLACE ":" "" fp "${fp}")
  string(TOLOWER "${fp}" fp)
  set(${out} ${fp} PARENT_SCOPE)
endfunction()

if(KVL_SIGN_CERT)
  if(NOT KVL_SIGN_KEY)
    message(FATAL_ERROR "KVL_SIGN_CERT needs KVL_SIGN_KEY")
  endif()
  set(KVL_SIGN_CHAIN ${KVL_SIGN_CERT})
  set(KVL_SIGN_PRIVATE ${KVL_SIGN_KEY})
  kvl_thumbprint(${KVL_SIGN_CERT} KVL_SIGN_THUMB)
else()
  kvl_make_cert(dev "KVL Development Signing")
  set(KVL_SIGN_CHAIN ${KVL_SIGNING_DIR}/dev-chain.pem)
  set(KVL_SIGN_PRIVATE ${KVL_SIGNING_DIR}/dev.key)
  set(KVL_SIGN_THUMB ${KVL_THUMB_dev})
endif()
# A second, unrelated certificate: tests sign programs with it that must not pass as ours.
kvl_make_cert(foreign "Somebody Else")
set(KVL_FOREIGN_CHAIN ${KVL_SIGNING_DIR}/foreign-chain.pem)
set(KVL_FOREIGN_KEY ${KVL_SIGNING_DIR}/foreign.key)

if(KVL_SIGNER_SHA256)
  set(KVL_TRUSTED_SIGNERS ${KVL_SIGNER_SHA256})
else()
  set(KVL_TRUSTED_SIGNERS ${KVL_SIGN_THUMB})
endif()

# kvl_sign(target): sign the target's file in place after every link.
function(kvl_sign target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${OSSLSIGNCODE} sign -certs ${KVL_SIGN_CHAIN} -key ${KVL_SIGN_PRIVATE}
            -n ${target} -h sha256 -in $<TARGET_FILE:${target}> -out $<TARGET_FILE:${target}>.signed
            > /dev/null
    COMMAND ${CMAKE_COMMAND} -E rename $<TARGET_FILE:${target}>.signed $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# kvl_foreign_signed(input output [target]): makes `output`, the program `input` signed
# with the foreign certificate: a validly signed program that is not ours, for the tests.
# `target` is the target that writes `input`, when one does.
function(kvl_foreign_signed input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${output}
    COMMAND ${OSSLSIGNCODE} sign -certs ${KVL_FOREIGN_CHAIN} -key ${KVL_FOREIGN_KEY} -h sha256
            -in ${input} -out ${output} > /dev/null
    DEPENDS ${input} ${ARGN}
    VERBATIM)
endfunction()
