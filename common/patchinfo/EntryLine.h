// One entry line of the update list: a file of the published game.
//
//   columns 0..     the server path (below the server folder, "\" separators), ending at
//                   the first pair of spaces, which must lie before column 150
//   column 150..    "size download-size time", read as "%u %u %s"
//
// Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct EntryLine {
    // Where the numbers start.
    static constexpr std::size_t kNumbersColumn = 150;
    // A time token this long or longer counts as 0.
    static constexpr std::size_t kLongestTime = 29;

    std::string serverPath;       // e.g. "Client\data\map\forest.map"
    std::string localPath;        // the server path less its first component: "data\map\forest.map"
    std::uint32_t fileSize = 0;   // of the unpacked file
    std::uint32_t downloadSize = 0;  // of its archive
    std::int64_t time = 0;        // seconds, compared with the local file's time
};

// Splits one line as read from the list (its line feed may still be there). Nothing is
// read past the end of `line`. A field that is missing counts as 0, so does every
// number of a line shorter than 151 characters.
//
// nullopt when the line cannot be split into a path and a local path: no pair of spaces
// before column 150, no backslash in the server path, or nothing after that backslash
// (an empty line fails too).
std::optional<EntryLine> SplitEntryLine(std::string_view line);

// The same split into `entry`, whose strings keep their storage from line to line: a
// reader of a whole list makes no allocation per line. False, with `entry` unspecified,
// where SplitEntryLine gives nullopt.
bool SplitEntryLineInto(std::string_view line, EntryLine& entry);
