// Whether a fetched version file or update list holds what its format promises: what
// does not is treated as a file that did not open, so nothing of it is applied.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/patchinfo/InfoFileShape.h"

namespace {

// Writes the content to the working directory and returns the path; the caller removes the file.
std::string Written(const std::string& name, const std::string& content)
{
    const std::string path = "info_shape_" + name;
    // Binary mode keeps CR, LF and NUL bytes as the case gives them. The temporary stream closes
    // at the end of this statement, so the content is on disk before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
}

TEST(InfoFileShape, VersionFiles)
{
    using namespace std::string_literals;
    // Only blanks may surround the number: 17abc is refused here, whereas ReadPublishedVersion
    // takes the leading digits of such a line. 2147483648 is one above the 32-bit maximum. The
    // 300-character line is read as two pieces, which makes "b" the third. The s suffix keeps what
    // follows a NUL byte.
    const struct {
        const char* name;
        std::string content;
        std::optional<std::int32_t> version;
    } cases[] = {
        {"published", "KVL\r\nlive\r\n17\r\n", 17},
        {"blanks around the number", "a\nb\n  17 \t\r\nmore\n", 17},
        {"negative", "a\nb\n-3\n", -3},
        {"no line feed at the end", "a\nb\n17", 17},
        {"two lines", "a\nb\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"text on line 3", "a\nb\nseventeen\n", std::nullopt},
        {"number then text", "a\nb\n17abc\n", std::nullopt},
        {"beyond 32 bits", "a\nb\n2147483648\n", std::nullopt},
        {"largest", "a\nb\n2147483647\n", 2147483647},
        {"a NUL byte", "a\nb\n17\n\0garbage"s, std::nullopt},
        {"a long first line pushes the number on", std::string(300, 'x') + "\nb\n17\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Written("version", c.content);
        // EXPECT lets the loop go on after a mismatch, so the file is still removed.
        EXPECT_EQ(CheckedPublishedVersion(path), c.version);
        std::remove(path.c_str());
    }
    EXPECT_EQ(CheckedPublishedVersion("info_shape_missing"), std::nullopt);
}

// Five lines come before the version, which puts it on the sixth, where the check looks for it.
std::string Header(const std::string& version) { return "[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n" + version + "\r\n"; }

TEST(InfoFileShape, UpdateLists)
{
    using namespace std::string_literals;
    // 12 characters of path and 140 blanks put the numbers at column 152, within the part of the
    // line reserved for them.
    const std::string entries = "[16]\r\nClient\\a.txt" + std::string(140, ' ') + "1 2 3\r\n[DELETEFILES]\r\n";
    // A section line starts with a bracket, and one of them must contain [ALLFILES]. After exactly
    // 259 characters the read limit ends a piece, so the marker opens the next one and counts.
    const struct {
        const char* name;
        std::string content;
        ListShape shape;
    } cases[] = {
        {"published", Header("17") + entries + "[ALLFILES]\r\n", ListShape::sound},
        {"marker inside a section line", Header("17") + "[ x [ALLFILES] ]\r\n", ListShape::sound},
        {"header only", Header("17"), ListShape::badContent},
        {"no [ALLFILES]", Header("17") + entries, ListShape::badContent},
        {"[ALLFILES] not on a section line", Header("17") + "x [ALLFILES]\r\n", ListShape::badContent},
        {"no [OLDVERSION]", "[NEWVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n17\r\n[ALLFILES]\r\n", ListShape::badContent},
        {"text for a version", Header("seventeen") + "[ALLFILES]\r\n", ListShape::badContent},
        {"binary garbage after the header", Header("17") + "\x01\x02\0\xff[ALLFILES]\r\n"s, ListShape::badContent},
        {"a NUL byte in an entry", Header("17") + "Client\\a\0.txt\r\n[ALLFILES]\r\n"s, ListShape::badContent},
        {"another version", Header("18") + "[ALLFILES]\r\n", ListShape::otherVersion},
        {"the largest version", Header("2147483647") + "[ALLFILES]\r\n", ListShape::otherVersion},
        {"a section line cut at the read limit", Header("17") + std::string(259, 'x') + "[ALLFILES]\r\n",
         ListShape::sound},
        {"a lone CR ends no line", Header("17") + "x\r[ALLFILES]\r\n", ListShape::badContent},
        {"very long lines", Header("17") + std::string(5000, 'x') + "\r\n[ALLFILES]\r\n" + std::string(100000, 'y'),
         ListShape::sound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Written("list", c.content);
        // The version asked for is 17 in each case, so a well-formed header with 18 gives
        // otherVersion and not badContent.
        EXPECT_EQ(CheckUpdateList(path, 17), c.shape);
        std::remove(path.c_str());
    }
    // A file that cannot be opened has its own result, apart from one with bad content.
    EXPECT_EQ(CheckUpdateList("info_shape_missing", 17), ListShape::unreadable);
}

} // namespace
