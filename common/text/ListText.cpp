/*
 * Cuts text into trimmed views without copying characters.
 */
#include "common/text/ListText.h"

std::string_view TrimBlanks(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // `first` is no blank, so the second search always finds something. For " a b " the positions
    // are 1 and 3, giving length 3.
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> ListEntries(std::string_view list)
{
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const auto end = list.find(';');
        const std::string_view entry = TrimBlanks(list.substr(0, end));
        if (!entry.empty())
            entries.push_back(entry);
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return entries;
}
