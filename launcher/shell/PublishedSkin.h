// The launcher's check of its skin before an image decoder parses it: the file must be
// the one listed in the publisher's manifest that the bootstrap kept beside it.
#pragma once
#include "common/patchinfo/GameFolderNames.h"

// True when the build has no publisher keys, or `fileName` has the size and SHA-256
// that the installed, verified manifest lists for it.
bool SkinIsPublishers(const char* fileName);
