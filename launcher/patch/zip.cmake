# The ZIP archive reader: portable, built in both trees.
if(KVL_WINDOWS)
  # The shipped programs carry zlib inside them, not beside them as zlib1.dll.
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
# GLOBAL: the programs and tests in other folders that link kvl_zip see zlib too.
find_package(ZLIB REQUIRED GLOBAL)

add_library(kvl_zip STATIC
  CZUBaseFile.cpp
  CUnzipFile.cpp
  CZipException.cpp
  DosDateTime.cpp)
if(KVL_WINDOWS)
  target_sources(kvl_zip PRIVATE ZipFileAttributesWin.cpp)
else()
  target_sources(kvl_zip PRIVATE ZipFileAttributesHost.cpp)
endif()
target_link_libraries(kvl_zip PUBLIC kvl_framework_core ZLIB::ZLIB)
