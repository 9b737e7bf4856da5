// The last part of every run that writes a tree: the manifest of every file the staged
// tree lists, each of those files again as its hash-named object, the manifest as an
// object too, the objects of earlier releases carried over, and the release statement
// (signed when a publisher key is given) with the version, the moment and the expiry.
// With a key it also writes the manifest and its detached signature at their fixed
// addresses, for the launchers built before statements existed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/signed/PatchManifest.h"
#include "publisher/DeliveryPlan.h"
#include "publisher/PreviousRelease.h"

class StagedTree;

struct ReleaseRequest {
    std::int32_t version = 0;
    std::int64_t published = 0;   // UTC seconds
    std::int64_t validSeconds = 0;
    std::string publisherKey;     // empty: the statement is not signed
    // Records listed as they are, for names no staged file stands for (--renew: the files
    // the archives unpack to, whose build is not at hand).
    std::unordered_map<std::string, ManifestRecord> knownRecords;
};

// Writes the release into `staged`. `previousBase` is the published tree (may not exist)
// and `previous` what it released last. Throws PublishError.
DeliveryPlan WriteRelease(StagedTree& staged, const ReleaseRequest& request, const std::string& previousBase,
                          const std::optional<PreviousRelease>& previous);

// The folder below the server folder that keeps every release statement published, by
// version ("Releases/8.dat"): what --prune judges by.
inline constexpr char kReleasesFolder[] = "Releases/";
