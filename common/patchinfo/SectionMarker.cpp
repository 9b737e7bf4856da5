#include "common/patchinfo/SectionMarker.h"

#include "common/patchinfo/InfoNumbers.h"

bool IsSectionLine(std::string_view line) noexcept { return !line.empty() && line.front() == '['; }

bool HasAllFilesMarker(std::string_view line) noexcept { return line.find("[ALLFILES]") != std::string_view::npos; }

SectionMarker ReadSectionMarker(std::string_view line) noexcept
{
    if (HasAllFilesMarker(line))
        return {SectionMarker::AllFiles, 0};
    if (line.find("[NEWFILES]") != std::string_view::npos)
        return {SectionMarker::NewFiles, 0};
    if (!IsSectionLine(line))
        return {SectionMarker::Version, 0};
    return {SectionMarker::Version, InfoNumbers::ToInt32(line.substr(1))};
}
