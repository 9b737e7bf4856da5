# The game-folder path check, shared by every place that takes a path from outside.
add_library(kvl_gamepath STATIC ${CMAKE_CURRENT_LIST_DIR}/GameFolderPath.cpp)
