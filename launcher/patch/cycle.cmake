# The patch cycle: state machine and its state (Windows tree).
if(KVL_WINDOWS)
  add_library(kvl_patch STATIC ${CMAKE_CURRENT_LIST_DIR}/PatchCycle.cpp)
  target_link_libraries(kvl_patch PUBLIC kvl_framework)
endif()
