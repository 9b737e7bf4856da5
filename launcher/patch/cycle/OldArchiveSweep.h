// What launchers before the work journal left behind: a listed file's archive beside it
// under "<file>.zip", when a run ended between putting the file in place and deleting
// the archive. A full comparison sees every listed file, and so can tell such a leftover
// from a game file that merely ends in ".zip" (one the list names itself). Windows only.
//
// Each folder of the list is searched for "*.zip" once, when its first listed file comes
// by; only what that finds is remembered, and only entries of a folder that holds such a
// file are looked at further. A probe beside every listed file would double the
// comparison's file-system calls, and remembering every listed path its memory, for
// leftovers that are almost never there.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class OldArchiveSweep {
public:
    // Forgets what an earlier cycle noted.
    void Reset();
    // A listed file of the full comparison.
    void Consider(const std::string& localPath);
    // After the whole list was seen: deletes every "<listed file>.zip" that the list does
    // not name itself.
    void Finish();

private:
    struct Found {
        bool fileListed = false;     // the list names the file it would be the archive of
        bool archiveListed = false;  // the list names this ".zip" itself
    };

    // Searches the folder (as Windows compares names) the first time it comes by; true
    // when it holds a candidate.
    bool SearchOnce(const std::string& folderKey);

    // The folders searched, as Windows compares names, and whether each holds a candidate.
    std::unordered_map<std::string, bool> m_searched;
    std::unordered_map<std::string, Found> m_found;  // the "*.zip" files they hold, likewise
    // The folder of the entry before, as listed ("" for the game folder itself; none before
    // the first entry), and whether it holds a candidate: a list keeps a folder's files
    // together, so most entries cost no look-up at all.
    std::optional<std::string> m_lastFolder;
    bool m_lastHolds = false;
    // Every folder as the list spells it, and whether it holds a candidate: a list that
    // goes from folder to folder and back costs a look-up by the spelling, not the
    // folder's comparison form (that conversion is a call into the platform).
    std::map<std::string, bool, std::less<>> m_asListed;
};
