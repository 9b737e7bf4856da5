// What the published tree released last, read back from its own release statement and
// the manifest object it names: the files a new run compares with (for the addresses that
// changed), and the manifest records of the files an archive unpacks to (for --renew).
#pragma once

#include <optional>
#include <string>

#include "common/signed/PatchManifest.h"
#include "common/signed/ReleaseStatement.h"

struct PreviousRelease {
    ReleaseStatement statement;
    PatchManifest manifest;
};

// The release of the tree at `base`; nothing when the tree has no statement (published
// before statements existed). Throws PublishError when it has one that does not hold.
std::optional<PreviousRelease> ReadPreviousRelease(const std::string& base);

// The manifest that `statement` names, from its object in the tree at `base`. Throws
// PublishError when it cannot be read or is none.
PatchManifest ReadNamedManifest(const std::string& base, const ReleaseStatement& statement);

// The statement text at `path`, parsed; nothing when there is no file. Throws PublishError
// when the text is not one.
std::optional<ReleaseStatement> ReadStatementFile(const std::string& path);
