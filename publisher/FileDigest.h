// The size and SHA-256 of a file of the tree, for its manifest record and its object's
// name. One backend per platform: OpenSSL on the host, the platform's CNG on Windows.
#pragma once

#include <string>
#include <string_view>

#include "common/signed/PatchManifest.h"

// Throws PublishError naming `path` when it cannot be read.
ManifestRecord RecordOfFile(const std::string& path);

// The record of `text` as a file would hold it.
ManifestRecord RecordOfText(std::string_view text);
