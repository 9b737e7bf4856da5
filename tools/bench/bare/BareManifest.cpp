/*
 * Reads the list line by line into items, keeping file order and duplicates and skipping empty
 * lines.
 */
#include "BareManifest.h"

#include <cstdio>
#include <cstdlib>

std::vector<BareItem> ReadManifest(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<BareItem> items;
    char line[1024];
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty())
            continue;
        // Only the first bar splits: "a/b.zip|c\b" gives object "a/b.zip" and local "c\b", while a
        // line without a bar becomes the local path with an empty object.
        const auto bar = text.find('|');
        if (bar == std::string::npos)
            items.push_back({std::string(), text});
        else
            items.push_back({text.substr(0, bar), text.substr(bar + 1)});
    }
    std::fclose(file);
    return items;
}
