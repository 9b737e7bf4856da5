// Where both programs find the patch server and the installation: one definition, filled
// from the build settings, so that the bootstrap and the launcher cannot disagree.
// Portable.
#pragma once

#include <string>
#include <string_view>

struct PatchConfig {
    std::string host;      // "name" or "name:port", then "/"
    std::string basePath;  // the server folder of the published tree, ending in "/"
    std::string regKey;    // the installation's key under HKEY_CURRENT_USER

    // The server address of `fileName` in the published tree's information folder.
    std::string InfoAddress(std::string_view fileName) const;
};

// Below the server folder: the folder of the information files.
inline constexpr const char* kPatchInfoFolder = "Patchinfo/";

// This build's configuration: the patch host and server folder of the build settings,
// the installation's key "SOFTWARE\Tandro\KVL".
PatchConfig BuiltInPatchConfig();
