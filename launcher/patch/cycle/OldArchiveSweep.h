// What launchers before the work journal left behind: a listed file's archive beside it
// under "<file>.zip", when a run ended between putting the file in place and deleting
// the archive. A full comparison sees every listed file, and so can tell such a leftover
// from a game file that merely ends in ".zip" (one the list names itself). Windows only.
//
// The leftovers are looked for once per folder of the list, after the whole list was
// seen: a probe beside every listed file would double the file-system calls of the
// comparison, for files that are almost never there.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

class OldArchiveSweep {
public:
    // Forgets what an earlier cycle noted.
    void Reset();
    // A listed file of the full comparison: noted as listed, and its folder as one to
    // search.
    void Consider(const std::string& localPath);
    // After the whole list was seen: deletes every "<listed file>.zip" in the noted
    // folders that the list does not name itself.
    void Finish();

private:
    std::unordered_set<std::string> m_listed;   // listed paths, as Windows compares them
    std::unordered_set<std::string> m_folders;  // their folders ("" or ending in "\"), likewise
    // The folder of the entry before, as listed: a list keeps a folder's files together,
    // so most entries add no folder and cost no look-up.
    std::string m_lastFolder;
};
