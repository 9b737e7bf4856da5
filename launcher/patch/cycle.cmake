# The patch cycle: its state and the state machine (Windows tree).
if(KVL_WINDOWS)
  add_library(kvl_patch STATIC
    ${CMAKE_CURRENT_LIST_DIR}/PatchCycle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListScan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelfUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ApplyUpdates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalFiles.cpp)
  target_link_libraries(kvl_patch PUBLIC kvl_patchinfo kvl_compare kvl_gamepath kvl_unpack kvl_http kvl_framework)
endif()
