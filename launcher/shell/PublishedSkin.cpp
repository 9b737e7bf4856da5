#include "launcher/shell/PublishedSkin.h"

#include <string>

#include "common/config/PatchConfig.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/PublishedTree.h"
#include "common/patchinfo/GameFolderNames.h"

bool SkinIsPublishers(const char* fileName)
{
    PublishedTree tree(BuiltInPublisherKeys());
    if (!tree.Enabled())
        return true;
    return tree.Load(PatchInfo::kLocalManifest, PatchInfo::kLocalSignature) &&
           tree.FileMatches(std::string(kPatchInfoFolder) + fileName, fileName);
}
