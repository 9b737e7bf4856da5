# The patch information files: their names, formats and readers, and the list of files
# to fetch. Portable, built in both trees.
add_library(kvl_patchinfo STATIC
  ${CMAKE_CURRENT_LIST_DIR}/InfoNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfoLineReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SectionMarker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KvlVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstalledVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateFileList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanStatusText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderOfPath.cpp)
target_link_libraries(kvl_patchinfo PUBLIC kvl_framework_core)
