// The text of the lists that build settings give: entries separated by ";", blanks around
// them of no meaning. Portable.
#pragma once

#include <string_view>
#include <vector>

// `s` without the blanks (spaces, tabs, line ends) at either end.
std::string_view TrimBlanks(std::string_view s);

// The entries of `list` in their order, each without its surrounding blanks. Empty entries
// are left out: they can name nothing. The views point into `list`.
std::vector<std::string_view> ListEntries(std::string_view list);
