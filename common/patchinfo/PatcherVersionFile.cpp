#include "common/patchinfo/PatcherVersionFile.h"

#include <cstdlib>

#include "framework/system/CFileException.h"
#include "framework/system/CStdioFile.h"

namespace {

// The words are read into buffers of 12 bytes, terminator included.
constexpr std::size_t kMaxWordLength = 11;
// The number has no buffer of its own in the format, but the file comes from the server:
// a run of digits longer than any float needs is not read on without end. No sensible
// version number comes near this length; a longer run counts as no number.
constexpr std::size_t kMaxNumberLength = 1024;

// White space as the C locale's isspace knows it.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

enum class Item { missing, read, tooLong };

// Skips white space, then takes the run of other characters into `item`. The character
// that ends the run is white space, which the next item would skip anyway.
Item NextItem(const VersionCharSource& next, std::string& item, std::size_t maxLength)
{
    item.clear();
    char c = 0;
    do {
        if (!next(c))
            return Item::missing;
    } while (IsSpace(c));
    do {
        if (item.size() == maxLength)
            return Item::tooLong;
        item.push_back(c);
    } while (next(c) && !IsSpace(c));
    return Item::read;
}

// The number at the start of `text`, as "%f" converts it; false when none parses.
bool ParseFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    float parsed = std::strtof(begin, &end);
    if (end == begin)
        return false;
    value = parsed;
    return true;
}

} // namespace

int ParseVersionItems(const VersionCharSource& next, float& version)
{
    std::string item;
    for (int word = 0; word < 2; ++word) {
        switch (NextItem(next, item, kMaxWordLength)) {
        case Item::missing:
            return 1;
        case Item::tooLong:
            return 0;
        case Item::read:
            break;
        }
    }
    if (NextItem(next, item, kMaxNumberLength) == Item::read)
        ParseFloat(item, version);
    return 1;
}

int ParseVersionText(std::string_view text, float& version)
{
    std::size_t next = 0;
    return ParseVersionItems(
        [text, &next](char& c) {
            if (next == text.size())
                return false;
            c = text[next++];
            return true;
        },
        version);
}

int ReadVersionFile(const std::string& fileName, float& version)
{
    CStdioFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return 0;
    VersionCharSource next = [&file](char& c) {
        try {
            return file.Read(&c, 1) == 1;
        } catch (const CFileException&) {
            return false;
        }
    };
    return ParseVersionItems(next, version);
}
