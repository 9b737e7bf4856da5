#include "tests/unit/common/zip/FileFacts.h"

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

FileFacts ReadFileFacts(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot examine " + path);
    FileFacts facts;
    facts.lastWrite = info.st_mtime;
    facts.lastAccess = info.st_atime;
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return facts;
}

void RemoveTestFile(const std::string& path)
{
    ::unlink(path.c_str());
}

void MakeTestFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0755);
}
