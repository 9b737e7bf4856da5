#include "common/paths/GameFolderPath.h"

bool LeavesGameFolder(std::string_view path) noexcept
{
    if (!path.empty() && (path.front() == '\\' || path.front() == '/'))
        return true;
    if (path.find(':') != std::string_view::npos)
        return true;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}
