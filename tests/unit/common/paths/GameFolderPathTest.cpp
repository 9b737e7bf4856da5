// The one check of whether a path from a list reaches outside the game folder.
#include <gtest/gtest.h>

#include <string>

#include "common/paths/GameFolderPath.h"

TEST(GameFolderPath, LeavesGameFolder)
{
    const struct {
        std::string path;
        bool leaves;
    } cases[] = {
        {"data\\map\\town.dat", false},
        {"data/map/town.dat", false},
        {"KVL_Release.exe", false},
        {"", false},
        // Dots that are not a ".." component stay inside.
        {".\\data\\x.dat", false},
        {"data\\.\\x.dat", false},
        {"..data\\x.dat", false},
        {"data..\\x.dat", false},
        {"data\\...\\x.dat", false},
        {"data\\x..", false},
        // A leading separator starts at the root of the drive.
        {"\\Windows\\win.ini", true},
        {"/Windows/win.ini", true},
        {"\\\\server\\share\\x", true},
        // A drive, or a stream of a file.
        {"C:\\Windows\\win.ini", true},
        {"C:win.ini", true},
        {"data\\x.dat:hidden", true},
        // ".." as a whole component, split at either separator.
        {"..", true},
        {"..\\KVL.exe", true},
        {"../KVL.exe", true},
        {"data\\..\\..\\KVL.exe", true},
        {"data/..\\..", true},
        {"data\\..", true},
        {"data/../x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeavesGameFolder(c.path), c.leaves) << '"' << c.path << '"';
}
