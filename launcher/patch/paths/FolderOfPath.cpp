#include "launcher/patch/paths/FolderOfPath.h"

std::vector<std::size_t> SeparatorPositions(std::string_view path, LeadByteTest isLeadByte)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            positions.push_back(i);
        else if (isLeadByte(static_cast<unsigned char>(path[i])))
            ++i;  // its trail byte is part of the same character
    }
    return positions;
}

std::optional<std::string> FolderOfPath(std::string_view path, LeadByteTest isLeadByte)
{
    const std::vector<std::size_t> separators = SeparatorPositions(path, isLeadByte);
    if (separators.empty())
        return std::nullopt;
    return std::string(path.substr(0, separators.back()));
}

std::string FolderPrefixOfPath(std::string_view path, LeadByteTest isLeadByte)
{
    return std::string(path.substr(0, FolderPrefixLength(path, isLeadByte)));
}

std::size_t FolderPrefixLength(std::string_view path, LeadByteTest isLeadByte)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            length = i + 1;
        else if (isLeadByte(static_cast<unsigned char>(path[i])))
            ++i;  // its trail byte is part of the same character
    }
    return length;
}
