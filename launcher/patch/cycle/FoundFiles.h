// What a patch cycle's list scan found and its download-and-apply pass fetches: the
// files whose local copy differs from the listed one, with their count and the bytes
// their archives weigh.
#pragma once

#include <cstdint>

#include "launcher/patch/fetchlist/UpdateFileList.h"

struct FoundFiles {
    UpdateFileList m_vecFiles;
    std::uint32_t m_nFileCount = 0;
    std::uint32_t m_nTotalBytes = 0;
};
