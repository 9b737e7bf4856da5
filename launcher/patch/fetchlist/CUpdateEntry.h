// One file to fetch in the current patch cycle.
#pragma once

#include <cstdint>
#include <string>

struct CUpdateEntry {
    std::string m_strUrl;        // server address of the file, without ".zip"
    std::string m_strLocalPath;  // path relative to the game folder, "\" separators
    std::uint32_t m_nFileSize = 0;     // size of the unpacked file
    std::uint32_t m_nDownloadSize = 0; // size of its archive
    std::int64_t m_nListedTime = 0;    // the update list's time of the file
    bool m_bLocalAbsent = false;       // the comparison found no file at the local path
};
