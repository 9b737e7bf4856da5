# The local file comparison, folder creation and stale-file removal. The time rules and
# the deletion-list reader are portable and built in both trees; what asks the file
# system and the registry is built in the Windows tree.
add_library(kvl_compare STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LocalTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaleFileList.cpp)
target_link_libraries(kvl_compare PUBLIC kvl_gamepath)
if(KVL_WINDOWS)
  target_sources(kvl_compare PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FileComparison.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MakeFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaleFiles.cpp)
  target_link_libraries(kvl_compare PUBLIC kvl_framework)
endif()
