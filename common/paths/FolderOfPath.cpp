#include "common/paths/FolderOfPath.h"

namespace {
// Calls visit(position) for each separator of `path`, first to last.
template <class Visit>
void ForEachSeparator(std::string_view path, LeadByteTest isLeadByte, Visit&& visit)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            visit(i);
        else if (isLeadByte(static_cast<unsigned char>(path[i])))
            ++i;  // its trail byte is part of the same character
    }
}
}  // namespace

std::vector<std::size_t> SeparatorPositions(std::string_view path, LeadByteTest isLeadByte)
{
    std::vector<std::size_t> positions;
    ForEachSeparator(path, isLeadByte, [&](std::size_t i) { positions.push_back(i); });
    return positions;
}

std::optional<std::string> FolderOfPath(std::string_view path, LeadByteTest isLeadByte)
{
    const std::size_t prefix = FolderPrefixLength(path, isLeadByte);
    if (prefix == 0)
        return std::nullopt;
    return std::string(path.substr(0, prefix - 1));
}

std::string FolderPrefixOfPath(std::string_view path, LeadByteTest isLeadByte)
{
    return std::string(path.substr(0, FolderPrefixLength(path, isLeadByte)));
}

std::size_t FolderPrefixLength(std::string_view path, LeadByteTest isLeadByte)
{
    std::size_t length = 0;
    ForEachSeparator(path, isLeadByte, [&](std::size_t i) { length = i + 1; });
    return length;
}
