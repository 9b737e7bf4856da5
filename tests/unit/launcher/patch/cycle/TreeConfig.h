// A cycle pointed at one of the published trees that the test servers serve: the
// launcher's own configuration, with the server host and the tree's folder in front of
// the server folder.
#pragma once

#include <string>

#include "launcher/patch/cycle/CycleConfig.h"

// `host` is "name:port"; `tree` a folder on the server holding KVLClientPatch/LIVE1/.
inline CycleConfig TreeConfig(const std::string& host, const std::string& tree)
{
    PatchConfig server = BuiltInPatchConfig();
    server.host = host + "/";
    server.basePath = tree + "/KVLClientPatch/LIVE1/";
    return CycleConfig(server);
}
