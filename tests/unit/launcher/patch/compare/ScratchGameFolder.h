// A fresh, empty folder made the current folder for one test, as the game folder is for
// the launcher; afterwards the previous current folder is back and the scratch folder
// is gone with everything in it. Fixture files are made with the standard library and
// plain Win32 calls, not with the code under test. Windows only.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

class ScratchGameFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The scratch folder's own absolute path, and one below it for tests that need a
    // game folder with something beside it. `MakeGameFolderBelow` makes it current.
    const std::filesystem::path& Root() const noexcept { return m_root; }
    std::filesystem::path MakeGameFolderBelow(const std::string& name);

    // Relative to the current folder.
    static void WriteFile(const std::string& path, std::uint32_t size);
    static void SetLastWriteTime(const std::string& path, std::int64_t secondsSince1970);
    static void MakeFolder(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};
