// What the publisher writes, read back by the launcher's and the bootstrap's own readers:
// the entry lines (path limit, the numbers' column), the header and version files, the
// sections a version-by-version scan takes and the deletion list.
#include <gtest/gtest.h>

#include <set>

#include "common/patchinfo/PatcherVersionFile.h"
#include "common/patchinfo/EntryLine.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InstalledVersion.h"
#include "common/patchinfo/KvlVersion.h"
#include "common/patchinfo/SectionMarker.h"
#include "launcher/patch/compare/StaleFileList.h"
#include "common/patchinfo/VersionFile.h"
#include "publisher/ListedPath.h"
#include "publisher/UpdateListContent.h"
#include "common/patchinfo/UpdateListFormat.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScratchFolder.h"

namespace {

// The lines of `text` as the launcher's reader hands them out of a file of these bytes.
std::vector<std::string> LauncherLines(const std::string& text)
{
    InfoTextLines reader(text);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

// The local paths that the launcher's version-by-version scan takes for a player of
// `installed`: its sections above `installed` and "[NEWFILES]", up to "[ALLFILES]".
std::set<std::string> TakenByScan(const std::vector<std::string>& lines, std::int32_t installed)
{
    std::set<std::string> taken;
    bool take = false;
    for (std::size_t i = 6; i < lines.size(); ++i) {
        if (IsSectionLine(lines[i])) {
            const SectionMarker marker = ReadSectionMarker(lines[i]);
            if (marker.kind == SectionMarker::AllFiles)
                break;
            take = marker.kind == SectionMarker::NewFiles || installed < marker.version;
            continue;
        }
        if (take)
            if (const auto entry = SplitEntryLine(lines[i]))
                taken.insert(entry->localPath);
    }
    return taken;
}

std::set<std::string> Stale(const std::string& text)
{
    std::set<std::string> stale;
    ForEachStaleFileInText(text, [&](const std::string& p) { stale.insert(p); });
    return stale;
}

ListedEntry Listed(const std::string& local, bool changedNow, std::uint32_t size = 10)
{
    return {local, {"Client\\" + local, size, size + 100, 1700000000}, changedNow, false};
}

}  // namespace

TEST(FormatReadBack, EntryLinesSplitIntoTheirFields)
{
    const std::string longest = "Client\\" + std::string(LongestServerPath() - 7, 'p');
    const struct {
        std::string serverPath;
        std::uint32_t size, download;
        std::int64_t time;
    } cases[] = {
        {"Client\\a.txt", 0, 116, 315532800},
        {longest, 4294967295u, 4294967295u, 4354819198},
        {"Client\\my file.txt", 17, 141, 1700000000},
        {"Client\\data\\\xC7\xD1\xB1\xDB.txt", 10, 124, 1797934420},
    };
    for (const auto& c : cases) {
        const std::string line = UpdateListFormat::EntryLine(c.serverPath, c.size, c.download, c.time);
        // Two spaces at least before the column, and the first number's digit at it.
        EXPECT_EQ(line.substr(EntryLine::kNumbersColumn - 2, 2), "  ") << c.serverPath;
        EXPECT_NE(line[EntryLine::kNumbersColumn], ' ') << c.serverPath;
        const auto read = LauncherLines(line);
        ASSERT_EQ(read.size(), 1u);
        const auto entry = SplitEntryLine(read[0]);
        ASSERT_TRUE(entry) << c.serverPath;
        EXPECT_EQ(entry->serverPath, c.serverPath);
        EXPECT_EQ(entry->localPath, c.serverPath.substr(7));
        EXPECT_EQ(entry->fileSize, c.size);
        EXPECT_EQ(entry->downloadSize, c.download);
        EXPECT_EQ(entry->time, c.time);
    }
    EXPECT_EQ(longest.size(), 148u);
}

TEST(FormatReadBack, VersionsAsEveryReaderTakesThem)
{
    for (const std::int32_t version : {1, 7, 2147483641}) {
        const std::string header = UpdateListFormat::Header(version);
        InfoTextLines list(header);
        EXPECT_EQ(ReadInstalledVersion(list), version);
        const std::string versionText = UpdateListFormat::VersionFileText(version);
        InfoTextLines versionFile(versionText);
        EXPECT_EQ(ReadPublishedVersion(versionFile), version);
    }
    ScratchFolder scratch;
    for (const float version : {1.0f, 2.0f, 2.25f, 16777216.0f}) {
        EXPECT_EQ(ParseKvlVersionLine(UpdateListFormat::KvlDatText(version)), version);
        float read = 0.0f;
        EXPECT_EQ(ReadVersionFile(scratch.Put("Patcher.dat", UpdateListFormat::PatcherDatText(version)), read), 1);
        EXPECT_EQ(read, version);
    }
}

TEST(FormatReadBack, AScanTakesTheFilesChangedSinceThePlayersVersion)
{
    // Published before: a (last changed in 1), b (in 2), c (in 2, now removed); "old.txt"
    // was removed earlier, "D.txt" too, and "d.txt" comes back now.
    PublishHistory history;
    history.version = 2;
    history.versions = {1, 2};
    history.changedIn = {{"a", 1}, {"b", 2}, {"c", 2}};
    history.removed = {"old.txt", "D.txt"};
    for (const char* local : {"a", "b", "c"})
        history.files[local] = Listed(local, false).entry;
    // Now: a unchanged, b changed, d.txt added, e unchanged but in no section (a tree
    // written by other means), f unchanged and asked for under "[NEWFILES]".
    std::vector<ListedEntry> files = {Listed("a", false), Listed("b", true), Listed("d.txt", true),
                                      Listed("e", false), Listed("f", false)};
    files[4].newFile = true;
    history.changedIn["f"] = 1;
    const UpdateListContent content = ComposeUpdateList(7, history, files);

    const auto lines = LauncherLines(content.text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_NE(lines[0].find("[OLDVERSION]"), std::string::npos);
    const struct {
        std::int32_t installed;
        std::set<std::string> taken;
    } cases[] = {
        {0, {"a", "b", "d.txt", "e", "f"}},
        {1, {"b", "d.txt", "e", "f"}},
        {2, {"b", "d.txt", "e", "f"}},
        {6, {"b", "d.txt", "e", "f"}},
        {7, {"f"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakenByScan(lines, c.installed), c.taken) << "installed " << c.installed;

    // Full comparison: every line after "[ALLFILES]" is an entry, one per file.
    std::set<std::string> all;
    bool inAll = false;
    for (const std::string& line : lines) {
        if (inAll) {
            const auto entry = SplitEntryLine(line);
            ASSERT_TRUE(entry) << line;
            all.insert(entry->localPath);
        }
        inAll = inAll || HasAllFilesMarker(line);
    }
    EXPECT_EQ(all, (std::set<std::string>{"a", "b", "d.txt", "e", "f"}));

    // The deletion list as the stale-file removal reads it: the ALLFILES lines after it
    // name no file, so only the removed ones count here.
    std::set<std::string> stale;
    for (const std::string& p : Stale(content.text))
        if (p.find("  ") == std::string::npos && p.front() != '[')
            stale.insert(p);
    EXPECT_EQ(stale, (std::set<std::string>{"c", "old.txt"}));
    EXPECT_EQ(content.removed, 1u);
}
