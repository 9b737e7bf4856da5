// What a published tree says about itself, read back from its own "UpdateList.dat" with
// the launcher's readers: its version, the version in which each of its files last
// changed (the version sections), the files removed so far ("[DELETEFILES]") and every
// file with the figures its entry line gives ("[ALLFILES]").
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

struct PublishedEntry {
    std::string serverPath;     // code page 949, "\" separators
    std::uint32_t fileSize = 0;
    std::uint32_t downloadSize = 0;
    std::int64_t time = 0;
};

struct PublishHistory {
    std::int32_t version = 0;
    std::set<std::int32_t> versions;                   // every version section
    std::map<std::string, std::int32_t> changedIn;     // local path -> newest section listing it
    std::set<std::string> removed;                     // local paths of "[DELETEFILES]"
    std::set<std::string> newFiles;                    // local paths of "[NEWFILES]"
    std::map<std::string, PublishedEntry> files;       // local path -> its "[ALLFILES]" line
};

// Reads the update list at `path`. Throws PublishError when it is not one: no
// "[OLDVERSION]" header, no "[ALLFILES]" section, or a line there that is no entry.
PublishHistory ReadPublishHistory(const std::string& path);
