// The files of the game build as they will be published: each with its listed names and
// its stamp, in the order of their local paths. Every file the launcher could not carry
// to the player unchanged is refused here, before anything is written.
#pragma once

#include <string>
#include <vector>

#include "publisher/BuildFile.h"
#include "publisher/DosStamp.h"
#include "publisher/ListedPath.h"

struct ListedFile {
    BuildFile file;         // its path relative to the build folder
    std::string source;     // the path to read it from
    ListedPath listed;
    DosStamp stamp;
    std::uint32_t attributes = 0;  // what the archive entry records
};

// Throws PublishError naming every file refused, one a line: a name NameListedFile
// refuses, a file of 4 GiB or more, two files that would be one on Windows (names that
// differ in case only, a file where another one's folder must be), a file where another
// one's archive is unpacked, or an item that is no file.
std::vector<ListedFile> ListBuild(const std::string& buildFolder, const std::string& serverFolder);
