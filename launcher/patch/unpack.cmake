# Unpacking a fetched archive into place (Windows tree).
if(KVL_WINDOWS)
  add_library(kvl_unpack STATIC ${CMAKE_CURRENT_LIST_DIR}/UnpackArchive.cpp)
  target_link_libraries(kvl_unpack PUBLIC kvl_zip kvl_gamepath kvl_framework_core user32)
endif()
