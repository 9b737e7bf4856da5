// Which paths the deletion list of an update list names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/patch/compare/StaleFileList.h"

namespace {

// Collects the callback's paths in the order they are reported, so the comparison below checks
// order and repeats as well as the names.
std::vector<std::string> Listed(const std::string& content)
{
    std::vector<std::string> paths;
    ForEachStaleFileInText(content, [&](const std::string& path) { paths.push_back(path); });
    return paths;
}

using Paths = std::vector<std::string>;

} // namespace

TEST(StaleFileList, Lines)
{
    // 254 characters is the longest line the cases expect as a path; one more character drops the
    // whole line, and the line after it is still read.
    const std::string longest(254, 'a');
    // The marker only has to occur somewhere in a line. With 248 filler characters in front it
    // fills offsets 248 to 260 and so crosses the 254-character limit, yet the following line must
    // still be listed.
    const struct {
        const char* what;
        // A std::string because one case holds a zero byte: its length is given as 27, which is 14
        // for the marker line, 6 for the line with the zero and 7 for ok.dat. A plain literal
        // would end at the zero.
        std::string content;
        Paths expected;
    } cases[] = {
        {"empty file", "", {}},
        {"no marker", "a.dat\nb.dat\n", {}},
        {"lines before the marker", "old.dat\n[DELETEFILES]\nnew.dat\n", {"new.dat"}},
        {"marker in the middle of a line", "17\n; [DELETEFILES] below\ndata\\x.dat\n", {"data\\x.dat"}},
        {"every line after it", "[DELETEFILES]\na.dat\ndata\\b.dat\ndata\\map\\c.dat\n",
         {"a.dat", "data\\b.dat", "data\\map\\c.dat"}},
        {"empty lines", "[DELETEFILES]\n\na.dat\n\n", {"a.dat"}},
        {"carriage returns", "[DELETEFILES]\r\na.dat\r\nb.dat\r\n", {"a.dat", "b.dat"}},
        {"last line without a line feed", "[DELETEFILES]\na.dat\nlast.dat", {"a.dat", "last.dat"}},
        {"later marker lines are no paths", "[DELETEFILES]\na.dat\n[DELETEFILES]\nb.dat\n", {"a.dat", "b.dat"}},
        {"a later section's lines are paths too", "[DELETEFILES]\na.dat\n[ALLFILES]\nb.dat\n",
         {"a.dat", "[ALLFILES]", "b.dat"}},
        {"paths that leave the game folder",
         "[DELETEFILES]\n\\Windows\\win.ini\n/etc/x\nC:\\x.dat\nD:x.dat\n..\\KVL.exe\ndata\\..\\..\\x\nx.dat:s\nkeep.dat\n",
         {"keep.dat"}},
        {"a zero byte in a line", std::string("[DELETEFILES]\nab\0cd\nok.dat\n", 27), {"ok.dat"}},
        {"a line of 254 characters", "[DELETEFILES]\n" + longest + "\n", {longest}},
        {"a line of 254 characters, last", "[DELETEFILES]\n" + longest, {longest}},
        // Read in pieces, "aaa...a" and "x" would be two names.
        {"a line of 255 characters", "[DELETEFILES]\n" + longest + "x\nafter.dat\n", {"after.dat"}},
        {"a line of 255 characters, last", "[DELETEFILES]\n" + longest + "x", {}},
        {"a line of 1000 characters", "[DELETEFILES]\n" + std::string(1000, 'b') + "\nafter.dat\n", {"after.dat"}},
        {"a long line with the marker across two reads",
         std::string(248, 'z') + "[DELETEFILES]\nfile.dat\n", {"file.dat"}},
        {"a marker late in a long line", std::string(700, 'z') + "[DELETEFILES]\nfile.dat\n", {"file.dat"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(c.content), c.expected) << c.what;
}
