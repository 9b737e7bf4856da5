// CStdioFile: line reading as the information files are read (text mode, a 260-byte
// buffer, fgets rules), and whole lines for the settings and publishing side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/system/CStdioFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

using StdioFileTest = ScratchFolderTest;

// Checks how CStdioFile cuts a file into lines, and that its reading ahead stays hidden from Seek,
// GetPosition, Read, Write and Open. Chunks drains a file through the char buffer form of
// ReadString, which keeps the line feed and splits lines that do not fit. Lines drains it through
// the std::string form, which drops the line feed and returns whole lines. Both start at the
// current position and run to the end, so a test that uses both on one file calls SeekToBegin in
// between.
constexpr unsigned kLineBuffer = 260;  // what the information-file readers use

// Every ReadString(char*) result until the end of the file.
std::vector<std::string> Chunks(CStdioFile& file, unsigned maxChars = kLineBuffer)
{
    std::vector<std::string> chunks;
    std::vector<char> buffer(maxChars);
    // A null result is the only way out, so a ReadString that returned an empty string without
    // advancing would loop forever. Each piece is copied because the next call reuses the buffer.
    while (const char* text = file.ReadString(buffer.data(), maxChars))
        chunks.emplace_back(text);
    return chunks;
}

std::vector<std::string> Lines(CStdioFile& file)
{
    std::vector<std::string> lines;
    std::string line;
    // The result ends the loop, not an empty string, so blank lines are collected too.
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

using Strings = std::vector<std::string>;

TEST_F(StdioFileTest, TextModeTranslation)
{
    struct Case {
        const char* name;
        std::string content;
        Strings chunks;  // ReadString(char*) results
        Strings lines;   // ReadString(std::string&) results
    };
    // Only a CR directly before an LF is dropped. In "a\r\r\nb" the second CR pairs with the LF
    // and the first is text, so the chunk "a\r\n" is a kept CR plus the line feed.
    const Case cases[] = {
        {"CR LF is one line feed", "one\r\ntwo\r\n", {"one\n", "two\n"}, {"one", "two"}},
        {"LF alone", "one\ntwo\n", {"one\n", "two\n"}, {"one", "two"}},
        {"a lone CR stays", "a\rb\r\n", {"a\rb\n"}, {"a\rb"}},
        {"CR CR LF keeps the first CR", "a\r\r\nb", {"a\r\n", "b"}, {"a\r", "b"}},
        {"CR at the end of the file", "a\r", {"a\r"}, {"a\r"}},
        {"last line without a line feed", "one\nlast", {"one\n", "last"}, {"one", "last"}},
        {"empty lines", "\n\r\n\n", {"\n", "\n", "\n"}, {"", "", ""}},
        {"empty file", "", {}, {}},
        {"LF CR is not a pair", "a\n\rb", {"a\n", "\rb"}, {"a", "\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("info.dat", c.content);
        CStdioFile file(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
        EXPECT_EQ(Chunks(file), c.chunks);
        // Chunks has reached the end, so this also checks that rewinding makes the file readable
        // again.
        file.SeekToBegin();
        EXPECT_EQ(Lines(file), c.lines);
    }
}

TEST_F(StdioFileTest, ALongLineIsSplitAt259Characters)
{
    const std::string line(300, 'x');
    CStdioFile file(Write("list.dat", line + "\r\nnext\r\n"), CFile::modeRead | CFile::typeText);
    char buffer[kLineBuffer];
    ASSERT_NE(file.ReadString(buffer, kLineBuffer), nullptr);
    // 259 characters and the terminating null fill the 260 places. The other 300 - 259 = 41 follow
    // in the next call, with the line feed.
    EXPECT_EQ(std::string(buffer), line.substr(0, 259));
    ASSERT_EQ(file.ReadString(buffer, kLineBuffer), buffer);
    EXPECT_EQ(std::string(buffer), line.substr(259) + "\n");
    ASSERT_NE(file.ReadString(buffer, kLineBuffer), nullptr);
    EXPECT_EQ(std::string(buffer), "next\n");
    EXPECT_EQ(file.ReadString(buffer, kLineBuffer), nullptr);
    EXPECT_EQ(file.ReadString(buffer, kLineBuffer), nullptr) << "the end stays the end";
}

TEST_F(StdioFileTest, BufferLimits)
{
    struct Case {
        const char* content;
        unsigned maxChars;
        Strings chunks;
    };
    // maxChars counts the terminating null. With 4 there is room for "abc" and the line feed comes
    // alone in the next chunk; with 5 they fit together.
    const Case cases[] = {
        {"abc\n", 4, {"abc", "\n"}},  // the line feed does not fit with the text
        {"abc\n", 5, {"abc\n"}},
        {"ab\r\ncd", 4, {"ab\n", "cd"}},  // a CR LF pair takes one place
        {"abc", 2, {"a", "b", "c"}},
        {"abc", 1, {}},  // no room for a character reads nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // No type flag is given, so the CR LF case also shows that text mode is the default.
        CStdioFile file(Write("info.dat", c.content), CFile::modeRead);
        EXPECT_EQ(Chunks(file, c.maxChars), c.chunks) << c.maxChars;
    }
}

TEST_F(StdioFileTest, ACrLfPairAcrossTheInternalBufferReadsAsOneLineFeed)
{
    // The CR is the last byte of the first internal read, the LF the first of the next.
    const std::string head(CStdioFile::BufferSize - 1, 'a');
    const std::string content = head + "\r\n" + "tail\r\n";
    const std::string path = Write("list.dat", content);

    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    EXPECT_EQ(Lines(file), (Strings{head, "tail"}));

    file.SeekToBegin();
    std::string joined;
    // The chunks are joined because the 260-byte limit cuts the long line at places this test does
    // not care about.
    for (const std::string& chunk : Chunks(file))
        joined += chunk;
    EXPECT_EQ(joined, head + "\ntail\n");

    // A lone CR at the same place is kept.
    CStdioFile lone(Write("lone.dat", head + "\rx\n"), CFile::modeRead);
    EXPECT_EQ(Lines(lone), (Strings{head + "\rx"}));
}

TEST_F(StdioFileTest, LinesLongerThanTheInternalBufferComeWhole)
{
    // Three full buffers and 17 bytes more, so a line must be gathered over several reads. The
    // second copy has no line feed and ends with the file.
    const std::string line(3 * CStdioFile::BufferSize + 17, 'q');
    CStdioFile file(Write("long.dat", line + "\n" + line), CFile::modeRead);
    EXPECT_EQ(Lines(file), (Strings{line, line}));
}

TEST_F(StdioFileTest, BinaryModeKeepsCrLf)
{
    CStdioFile file(Write("data.bin", "a\r\nb"), CFile::modeRead | CFile::typeBinary);
    // Without translation the CR stays in the chunk, but the LF still ends the line.
    EXPECT_EQ(Chunks(file), (Strings{"a\r\n", "b"}));
    file.SeekToBegin();
    char bytes[8];
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 4u);
    EXPECT_EQ(std::string(bytes, 4), "a\r\nb");
}

TEST_F(StdioFileTest, PositionAndSeekFollowTheReaderNotTheReadAhead)
{
    const std::string path = Write("info.dat", "first\r\nsecond\r\nthird\r\n");
    CStdioFile file(path, CFile::modeReadWrite | CFile::typeText);
    std::string line;
    ASSERT_TRUE(file.ReadString(line));
    // Positions count bytes in the file, so "first" and its CR LF make 5 + 2 = 7, although the
    // pair reads as one line feed.
    EXPECT_EQ(file.GetPosition(), 7u) << "after first CR LF";

    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "second");
    // The reader stands at 7 + 8 = 15, so going back 8 returns to the start of "second". Counting
    // from the end of the data read ahead would land elsewhere.
    file.Seek(-8, CFile::current);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "second") << "a relative seek counts from the reader";

    // A write lands where the reader stopped.
    file.Write("THIRD", 5);
    file.SeekToBegin();
    EXPECT_EQ(Lines(file), (Strings{"first", "second", "THIRD"}));

    char bytes[4];
    file.Seek(0, CFile::begin);
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "firs");
}

TEST_F(StdioFileTest, ReopeningForgetsWhatWasReadAhead)
{
    CStdioFile file(Write("a.dat", "a1\na2\n"), CFile::modeRead);
    std::string line;
    ASSERT_TRUE(file.ReadString(line));
    // The line "a2" has not been read yet. Reopening must discard anything buffered from a.dat, or
    // it would show up before "b1".
    ASSERT_TRUE(file.Open(Write("b.dat", "b1\n"), CFile::modeRead));
    EXPECT_EQ(Lines(file), (Strings{"b1"}));

    CStdioFile moved(std::move(file));
    EXPECT_FALSE(file.IsOpen());
    char buffer[8];
    // A closed file throws here, so it cannot be mistaken for the null that marks the end of a
    // file.
    EXPECT_THROW(file.ReadString(buffer, sizeof buffer), CFileException);
}

TEST_F(StdioFileTest, MissingFileThrowsFileNotFound)
{
    try {
        CStdioFile file(Path("missing.dat"), CFile::modeRead | CFile::typeText);
        FAIL() << "a missing file was opened";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

} // namespace
