/*
 * Splits settings text into sections with their raw lines, both in file order, so that comparing
 * two results also compares order.
 */
#include "tests/unit/launcher/ui/settings/SettingsFile.h"

#include <sstream>

Sections ParseSections(const std::string& text)
{
    Sections sections;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline strips only the \n of a \r\n ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // A repeated header opens a new entry; lines before the first header are dropped.
        if (line.front() == '[' && line.back() == ']')
            sections.emplace_back(line.substr(1, line.size() - 2), std::vector<std::string>{});
        else if (!sections.empty())
            sections.back().second.push_back(line);
    }
    return sections;
}
