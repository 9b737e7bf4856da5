# Build settings baked into both programs.
set(KVL_PATCH_HOST "127.0.0.1:8470" CACHE STRING
    "Patch server host, \"name\" or \"name:port\" (port 80 when none is given)")
set(KVL_SERVER_BASE "KVLClientPatch/LIVE1/" CACHE STRING "Server folder under which every published file lies")
set(KVL_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM); empty: a throwaway development certificate")
set(KVL_SIGN_KEY "" CACHE FILEPATH "Private key of KVL_SIGN_CERT (PEM)")
set(KVL_SIGNER_SHA256 "" CACHE STRING
    "SHA-256 thumbprints (hex, ';'-separated) of the certificates whose signatures pass; empty: the signing certificate")
