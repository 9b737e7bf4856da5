# Build settings baked into both programs.
set(KVL_PATCH_HOST "127.0.0.1:8470" CACHE STRING
    "Patch server host, \"name\" or \"name:port\" (port 80 when none is given)")
set(KVL_SERVER_BASE "KVLClientPatch/LIVE1/" CACHE STRING "Server folder under which every published file lies")
set(KVL_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM); empty: a throwaway development certificate")
set(KVL_SIGN_KEY "" CACHE FILEPATH "Private key of KVL_SIGN_CERT (PEM)")
set(KVL_SIGNER_SHA256 "" CACHE STRING
    "SHA-256 thumbprints (hex, ';'-separated) of the certificates whose signatures pass; empty: the signing certificate")
set(KVL_PUBLISHER_KEYS "" CACHE STRING
    "Publisher keys whose signed manifest the programs accept: hex of each P-256 DER SubjectPublicKeyInfo, ';'-separated; empty: the published tree is not checked")
foreach(key IN LISTS KVL_PUBLISHER_KEYS)
  string(STRIP "${key}" key)
  string(TOLOWER "${key}" key)
  string(LENGTH "${key}" key_length)
  if(NOT key MATCHES "^3059301306072a8648ce3d020106082a8648ce3d03010703420004[0-9a-f]+$" OR NOT key_length EQUAL 182)
    message(FATAL_ERROR "KVL_PUBLISHER_KEYS: \"${key}\" is no P-256 public key (hex of its DER SubjectPublicKeyInfo)")
  endif()
endforeach()
set(KVL_DOWNLOADS_IN_FLIGHT 4 CACHE STRING
    "Archives the launcher's download-and-apply pass keeps in flight at once (1 to 16; 1: one at a time)")
if(NOT KVL_DOWNLOADS_IN_FLIGHT MATCHES "^[0-9]+$" OR KVL_DOWNLOADS_IN_FLIGHT LESS 1 OR KVL_DOWNLOADS_IN_FLIGHT GREATER 16)
  message(FATAL_ERROR "KVL_DOWNLOADS_IN_FLIGHT: \"${KVL_DOWNLOADS_IN_FLIGHT}\" is no number from 1 to 16")
endif()
