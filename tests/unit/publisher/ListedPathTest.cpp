// The names the publisher refuses, each with a message that names the file, and the
// ones it carries through (into code page 949, with "\" separators).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/patchinfo/GameFolderNames.h"
#include "publisher/BuildListing.h"
#include "publisher/ListedPath.h"
#include "publisher/PublishError.h"
#include "tests/support/ScratchFolder.h"

namespace {

// The message of the refusal of `path`, "" when it is accepted.
std::string Refusal(const std::string& path)
{
    try {
        NameListedFile(path, "Client");
        return "";
    } catch (const PublishError& e) {
        return e.what();
    }
}

std::string BuildRefusal(const ScratchFolder& build)
{
    try {
        ListBuild(build.Path(), "Client");
        return "";
    } catch (const PublishError& e) {
        return e.what();
    }
}

// `count` times "가", three bytes in UTF-8 and two in code page 949.
std::string Korean(int count)
{
    std::string name;
    for (int i = 0; i < count; ++i)
        name += "\xEA\xB0\x80";
    return name;
}

}  // namespace

TEST(ListedPath, RefusesWhatTheLauncherCannotCarry)
{
    // "Client\" takes 7 of the 148 bytes an entry line's path may have.
    const std::string longest(141, 'a');
    const struct {
        std::string path;
        const char* why;  // part of the message; nullptr: accepted
    } cases[] = {
        {longest, nullptr},
        {longest + "b", "more than the 148"},
        {"data/" + std::string(137, 'x'), "more than the 148"},
        {"data/\xED\x95\x9C\xEA\xB8\x80.txt", nullptr},            // Korean: two bytes a character
        // The limit counts the bytes of code page 949, two per Korean character.
        {Korean(70), nullptr},
        {Korean(71), "more than the 148"},
        {"my file.txt", nullptr},
        {"my  file.txt", "two blanks"},
        {"data/../x.txt", "leaves the game folder"},
        {"data/./x.txt", "leaves the game folder"},
        {"a:b.txt", "cannot stand in a Windows file name"},
        {"a\\b.txt", "cannot stand in a Windows file name"},
        {"what?.txt", "cannot stand in a Windows file name"},
        {"tab\there.txt", "control character"},
        {"line\nbreak.txt", "control character"},
        {"trailing.", "dot or blank at the end"},
        {"trailing ", "dot or blank at the end"},
        {"data/nul.txt", "names a device"},
        {"COM1", "names a device"},
        {"console.txt", nullptr},
        {"data/[ALLFILES].txt", "as a section"},
        {"x[DELETEFILES]", "as a section"},
        {"[7].txt", nullptr},
        {"UpdateList.dat", "for itself"},
        {"kvl.EXE", "for itself"},
        {"data/UpdateList.dat", nullptr},
        {"data/a.txt.kvlpart", "working files"},
        {"data/a.kvlunzip", "working files"},
        {"data/\xF0\x9F\x98\x80.txt", "code page 949 cannot hold"},  // an emoji
        {"data/caf\xC3\xA9.txt", "code page 949 cannot hold"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.path);
        if (!c.why) {
            EXPECT_EQ(message, "") << c.path;
            continue;
        }
        EXPECT_NE(message.find(c.why), std::string::npos) << c.path << ": " << message;
        // The message names the file as the build folder holds it.
        EXPECT_EQ(message.rfind("Cannot publish \"" + c.path + "\": ", 0), 0u) << message;
    }
}

// Every name the programs keep in the game folder and every working ending they write is
// refused, in any case, at the top (the names) or anywhere (the endings): the publisher
// reads the programs' own list, so that a new name cannot be published by a list that
// drifted from theirs. The same names one folder down are game files like any other.
TEST(ListedPath, RefusesEveryNameTheProgramsKeep)
{
    for (const char* kept : PatchInfo::kKeptNames) {
        std::string upper(kept);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        for (const std::string& name : {std::string(kept), upper}) {
            const std::string message = Refusal(name);
            EXPECT_NE(message.find("keeps a file of this name"), std::string::npos) << name << ": " << message;
        }
        EXPECT_EQ(Refusal("data/" + std::string(kept)), "") << kept;
    }
    for (const char* ending : PatchInfo::kWorkingEndings)
        for (const std::string& name : {"a" + std::string(ending), "data/a.txt" + std::string(ending)}) {
            const std::string message = Refusal(name);
            EXPECT_NE(message.find("working files end with"), std::string::npos) << name << ": " << message;
        }
}

// A build that holds the launcher's journal is refused as a whole, naming the file.
TEST(ListedPath, RefusesABuildThatHoldsTheJournal)
{
    ScratchFolder build;
    build.Put("KVL_Release.exe", "game");
    build.Put(PatchInfo::kJournal, "data\\a.txt\n");
    const std::string message = BuildRefusal(build);
    EXPECT_NE(message.find(std::string("\"") + PatchInfo::kJournal + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("keeps a file of this name"), std::string::npos) << message;
}

TEST(ListedPath, NamesInCodePage949WithBackslashes)
{
    const ListedPath listed = NameListedFile("data/\xED\x95\x9C\xEA\xB8\x80/map.dat", "Client");
    EXPECT_EQ(listed.localPath, "data\\\xC7\xD1\xB1\xDB\\map.dat");
    EXPECT_EQ(listed.serverPath, "Client\\data\\\xC7\xD1\xB1\xDB\\map.dat");
    EXPECT_EQ(listed.storedName, "map.dat");
    EXPECT_EQ(NameListedFile("readme.txt", "Client").storedName, "readme.txt");
}

TEST(ListedPath, RefusesFilesThatWouldBeOneOnWindows)
{
    const struct {
        std::vector<std::string> files;
        const char* why;
    } cases[] = {
        {{"data/a.txt", "data/b.txt"}, nullptr},
        {{"data/a.txt", "Data/A.TXT"}, "differs in case only"},
        {{"data", "DATA/x.txt"}, "beside the folder"},
        {{"map.dat", "map.dat.zip"}, "archive of"},
        {{"map.dat", "MAP.DAT.ZIP"}, "archive of"},
        {{"map.dat.zip"}, nullptr},
    };
    for (const auto& c : cases) {
        ScratchFolder build;
        for (const std::string& f : c.files)
            build.Put(f, "x");
        const std::string message = BuildRefusal(build);
        if (!c.why)
            EXPECT_EQ(message, "") << c.files[0];
        else
            EXPECT_NE(message.find(c.why), std::string::npos) << c.files[0] << ": " << message;
    }
}

TEST(ListedPath, ListsInLocalPathOrderWithAttributes)
{
    ScratchFolder build;
    build.Put("b.txt", "b");
    ::chmod(build.Put("a/z.txt", "z").c_str(), 0444);
    build.Put("a/y.txt", "");
    const auto files = ListBuild(build.Path(), "Client");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].listed.localPath, "a\\y.txt");
    EXPECT_EQ(files[1].listed.localPath, "a\\z.txt");
    EXPECT_EQ(files[2].listed.localPath, "b.txt");
    EXPECT_EQ(files[0].attributes, kAttributeArchive);
    EXPECT_EQ(files[1].attributes, kAttributeArchive | kAttributeReadOnly);
    EXPECT_EQ(files[1].source, build.Path() + "/a/z.txt");
}
