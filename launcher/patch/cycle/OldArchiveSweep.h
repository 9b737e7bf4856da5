// What launchers before the work journal left behind: a listed file's archive beside it
// under "<file>.zip", when a run ended between putting the file in place and deleting
// the archive. A full comparison sees every listed file, and so can tell such a leftover
// from a game file that merely ends in ".zip" (one the list names itself). Windows only.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

class OldArchiveSweep {
public:
    // Forgets what an earlier cycle noted.
    void Reset();
    // A listed file of the full comparison: noted as listed, and its "<file>.zip" noted
    // when there is one.
    void Consider(const std::string& localPath);
    // After the whole list was seen: deletes every noted "<file>.zip" that the list does
    // not name itself.
    void Finish();

private:
    std::unordered_set<std::string> m_listed;  // listed paths, as Windows compares them
    std::vector<std::string> m_found;
};
