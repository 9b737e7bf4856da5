/*
 * Makes a uniquely named folder under /tmp, fills it with files of a chosen time and removes the
 * whole tree in the destructor.
 */
#include "tests/unit/publisher/PublisherTestFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "publisher/TreeFiles.h"
#include "tests/support/TestFiles.h"

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    std::string pattern = "/tmp/kvlpublish-test-XXXXXX";
    m_path = ::mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder()
{
    TreeFiles::RemoveTree(m_path);
}

std::string ScratchFolder::Put(const std::string& relative, const std::string& content, std::int64_t mtime)
{
    const std::string path = m_path + "/" + relative;
    TreeFiles::MakeFolders(path.substr(0, path.rfind('/')));
    WriteWhole(path, content);
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path;
}
