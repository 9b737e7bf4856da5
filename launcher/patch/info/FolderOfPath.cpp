#include "launcher/patch/info/FolderOfPath.h"

std::optional<std::string> FolderOfPath(std::string_view path, LeadByteTest isLeadByte)
{
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\')
            last = i;
        else if (isLeadByte(static_cast<unsigned char>(path[i])))
            ++i;  // its trail byte is part of the same character
    }
    if (!last)
        return std::nullopt;
    return std::string(path.substr(0, *last));
}
