#include "launcher/patch/fetchlist/ScanStatusText.h"

namespace {
constexpr std::size_t kShownPathLength = 30;
}

std::string ScanStatusText(std::string_view localPath)
{
    std::string text;
    WriteScanStatusText(localPath, text);
    return text;
}

void WriteScanStatusText(std::string_view localPath, std::string& text)
{
    if (localPath.size() > kShownPathLength)
        localPath.remove_prefix(localPath.size() - kShownPathLength);
    text.assign("Check Files.. ");
    text += localPath;
}
