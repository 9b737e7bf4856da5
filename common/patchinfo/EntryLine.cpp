#include "common/patchinfo/EntryLine.h"

#include "common/patchinfo/InfoNumbers.h"

std::optional<EntryLine> SplitEntryLine(std::string_view line)
{
    EntryLine entry;
    if (!SplitEntryLineInto(line, entry))
        return std::nullopt;
    return entry;
}

bool SplitEntryLineInto(std::string_view line, EntryLine& entry)
{
    // Both spaces of the pair lie before the numbers' column, so the path has at most
    // 148 characters.
    const std::size_t pair = line.substr(0, EntryLine::kNumbersColumn).find("  ");
    if (pair == std::string_view::npos)
        return false;
    const std::string_view serverPath = line.substr(0, pair);
    const std::size_t firstBackslash = serverPath.find('\\');
    if (firstBackslash == std::string_view::npos || firstBackslash + 1 == serverPath.size())
        return false;

    entry.serverPath.assign(serverPath);
    entry.localPath.assign(serverPath.substr(firstBackslash + 1));
    entry.fileSize = 0;
    entry.downloadSize = 0;
    entry.time = 0;

    // "%u %u %s": the first conversion that fails leaves it and every later field at 0.
    if (line.size() <= EntryLine::kNumbersColumn)
        return true;
    std::string_view numbers = line.substr(EntryLine::kNumbersColumn);
    const auto size = InfoNumbers::ScanUnsigned(numbers);
    if (!size)
        return true;
    entry.fileSize = *size;
    const auto download = InfoNumbers::ScanUnsigned(numbers);
    if (!download)
        return true;
    entry.downloadSize = *download;
    const std::string_view time = InfoNumbers::ScanToken(numbers);
    if (time.size() <= EntryLine::kLongestTime)
        entry.time = InfoNumbers::ToInt64(time);
    return true;
}
