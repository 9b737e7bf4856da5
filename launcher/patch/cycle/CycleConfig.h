// What one patch cycle works against: the patch server and installation of both
// programs, and the addresses of the four information files the cycle fetches. These lie
// in the published tree's information folder; a component test may point one elsewhere.
#pragma once

#include <string>

#include "common/config/PatchConfig.h"

struct CycleConfig {
    explicit CycleConfig(PatchConfig server);

    PatchConfig server;
    std::string urlVersion;
    std::string urlKvlDat;
    std::string urlKvlExe;
    std::string urlUpdateList;
    // The release statement of the tree, and the keys it must be signed with (the build's;
    // empty: a statement is taken as it stands).
    std::string urlRelease;
    std::string publisherKeys;
};
