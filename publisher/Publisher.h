// The publishing run: from the previously published tree (or none), the game's build
// folder, a version number and the launcher's install prefix, the new tree.
//
// The tree lies below `treeRoot` in the server folder (KVL_SERVER_BASE). The new tree is
// written beside it and swapped in only when it is whole, so that a refused input, a
// failure or a run stopped at any point leaves the published tree as it was. What a tree
// remembers between runs is its own "UpdateList.dat" (see PublishHistory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/patchinfo/GameFolderNames.h"
#include "publisher/ProgramSignature.h"
#include "publisher/PublishView.h"

// A release statement is believed this many days after it was signed, unless asked
// otherwise (--valid-days); a tree must be published or renewed within that time.
inline constexpr std::int32_t kDefaultValidDays = 30;
inline constexpr std::int32_t kMostValidDays = 366;
// A changed file gets a delta from each of its last this many published contents, unless
// asked otherwise (--delta-versions; 0 makes none).
inline constexpr std::int32_t kDefaultDeltaVersions = 3;

struct PublishRequest {
    std::string treeRoot;        // the server's document root
    std::string buildFolder;     // the game as the player's folder must hold it
    std::int32_t version = 0;    // above the published one
    std::string launcherPrefix;  // the launcher's installed files
    std::string serverFolder = "Client";      // first component of every server path
    std::vector<std::string> newFiles;        // build paths listed under "[NEWFILES]"
    SigningTrust trust;
    std::string publisherKey;  // the publisher's private key (PEM); empty: the tree is not signed
    std::optional<std::string> acceptedKeys;  // ";"-separated public keys the programs accept, when known
    bool newTree = false;        // a tree may be started where none is published
    bool newKey = false;         // the key may differ from the published manifest's
    bool allowRemovals = false;  // the build may remove most files, or the game's program
    std::int32_t validDays = kDefaultValidDays;  // the release statement's lifetime
    std::int32_t deltaVersions = kDefaultDeltaVersions;
};

// The launcher's own files, published in the information folder from the install prefix;
// the programs among them must carry our signature.
struct LauncherFile {
    const char* name;
    bool program;
};
inline constexpr LauncherFile kLauncherFiles[] = {
    {PatchInfo::kServerKvlExe, true}, {PatchInfo::kLauncherFile, true}, {PatchInfo::kDecoderFile, true}, {PatchInfo::kSkinFile, false}};

// Throws PublishError (a refused input, with the file named, or a stop the view asked
// for) or CFileException; the published tree is then as it was, and nothing of the run
// is left beside it. A second run on the same tree is refused at once while one works.
PublishSummary Publish(const PublishRequest& request, PublishView& view);

struct ReleaseRequest;
// The release a run of `request` writes, signed now.
ReleaseRequest ReleaseFor(const PublishRequest& request);

// Throws PublishError when the game's server folder is one the tree keeps for itself.
void CheckServerFolder(const std::string& serverFolder);
