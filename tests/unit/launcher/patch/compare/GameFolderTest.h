// The comparison's tests in a scratch folder that is the current folder, as the game
// folder is for the launcher, with the files they start from made by plain Win32 calls,
// not by the code under test. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/support/ScratchFolder.h"

class GameFolderTest : public ScratchCurrentFolderTest {
protected:
    // Relative to the current folder.
    static void WriteFile(const std::string& path, std::uint32_t size);
    static void SetLastWriteTime(const std::string& path, std::int64_t secondsSince1970);
    static void MakeFolder(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);
};
