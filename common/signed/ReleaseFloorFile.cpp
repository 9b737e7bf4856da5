/*
 * Loads and stores the release floor as a small file, leaving its format to ReleaseFloorText and
 * its replacement to StagedFile.
 */
#include "common/signed/ReleaseFloorFile.h"

#include "common/signed/PublishedTree.h"
#include "common/patchinfo/GameFolderNames.h"
#include "framework/system/StagedFile.h"

std::optional<ReleaseFloor> ReadReleaseFloor(const std::string& path)
{
    // Compose writes at most 106 bytes for a ten-digit version, so a longer file than this limit
    // is not a floor.
    const auto text = ReadSmallFile(path, 1024);
    return text ? ReleaseFloorText::Parse(*text) : std::nullopt;
}

bool WriteReleaseFloor(const std::string& path, const ReleaseFloor& floor)
{
    const std::string text = ReleaseFloorText::Compose(floor);
    try {
        StagedFile file(path, PatchInfo::kPartEnding);
        // Commit is reached only after the whole text was written, so a failed write does not
        // replace the old floor.
        return file.Create() && file.Write(text.data(), static_cast<unsigned>(text.size())) && file.Commit();
    } catch (const CFileException&) {
        return false;
    }
}
