# Sources of the framework's file classes: the shared part, then one backend per tree.
set(KVL_FRAMEWORK_FILE_SOURCES
  CTime.cpp
  CFile.cpp
  CFileException.cpp
  CStdioFile.cpp
  FileTime.cpp)
set(KVL_FRAMEWORK_FILE_WIN_SOURCES
  CFileWin.cpp
  CFileFind.cpp
  FileReplace.cpp
  StagedFile.cpp
  FileErrorCauseWin.cpp)
set(KVL_FRAMEWORK_FILE_HOST_SOURCES
  CFilePosix.cpp
  FileErrorCausePosix.cpp)
