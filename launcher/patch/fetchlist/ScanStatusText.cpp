#include "launcher/patch/fetchlist/ScanStatusText.h"

namespace {
constexpr std::size_t kShownPathLength = 30;
}

std::string ScanStatusText(std::string_view localPath)
{
    if (localPath.size() > kShownPathLength)
        localPath.remove_prefix(localPath.size() - kShownPathLength);
    std::string text = "Check Files.. ";
    text += localPath;
    return text;
}
