#include "launcher/patch/cycle/CycleConfig.h"

#include <utility>

#include "common/signed/PublishedNames.h"
#include "common/signed/PublishedTree.h"
#include "common/patchinfo/GameFolderNames.h"

CycleConfig::CycleConfig(PatchConfig config)
    : server(std::move(config)),
      urlVersion(server.InfoAddress(PatchInfo::kServerVersion)),
      urlKvlDat(server.InfoAddress(PatchInfo::kServerKvlDat)),
      urlKvlExe(server.InfoAddress(PatchInfo::kServerKvlExe)),
      urlUpdateList(server.InfoAddress(PatchInfo::kServerUpdateList)),
      urlRelease(server.InfoAddress(Published::kRelease)),
      publisherKeys(BuiltInPublisherKeys())
{
}
