# zstd, the library of the binary deltas: Debian's libzstd-dev in build/host, the static
# mingw build of the same version (tools/mingw_zstd.sh) in build/win. Target: kvl_zstd.
# Linked statically in both trees: the decoder's stable output buffer is of zstd's
# advanced interface, which holds only for the library the program was built against.
find_path(KVL_ZSTD_INCLUDE_DIR zstd.h REQUIRED)
find_library(KVL_ZSTD_LIBRARY NAMES libzstd.a REQUIRED)
add_library(kvl_zstd INTERFACE)
target_include_directories(kvl_zstd SYSTEM INTERFACE ${KVL_ZSTD_INCLUDE_DIR})
target_compile_definitions(kvl_zstd INTERFACE ZSTD_STATIC_LINKING_ONLY)
target_link_libraries(kvl_zstd INTERFACE ${KVL_ZSTD_LIBRARY})
