# Sources of the framework's file classes.
set(KVL_FRAMEWORK_FILE_SOURCES CTime.cpp)
set(KVL_FRAMEWORK_FILE_WIN_SOURCES)
set(KVL_FRAMEWORK_FILE_HOST_SOURCES)
