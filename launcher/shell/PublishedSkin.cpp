/*
 * Judges one file by a manifest tree built afresh on each call.
 */
#include "launcher/shell/PublishedSkin.h"

#include <string>

#include "common/patchinfo/GameFolderNames.h"
#include "common/config/PatchConfig.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/PublishedTree.h"

bool SkinIsPublishers(const char* fileName)
{
    PublishedTree tree(BuiltInPublisherKeys());
    if (!tree.Enabled())
        return true;
    // When the kept manifest fails to load, the file is refused without being compared.
    return tree.LoadKept(PatchInfo::kLocalRelease, PatchInfo::kLocalManifest) &&
           tree.FileMatches(std::string(kPatchInfoFolder) + fileName, fileName);
}
