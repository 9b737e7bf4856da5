// A fresh, empty folder for one test, removed with everything in it when it goes; the
// folder of a failed test stays for a look. Fixture files are written and read with the
// standard library, never with the code under test. Host and Windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

class ScratchFolder {
public:
    // Whether the folder is the current folder while it lives, as the game folder is for
    // the launcher. The previous current folder is back when it goes.
    enum class Current { Keep, Enter };

    explicit ScratchFolder(Current current = Current::Keep);
    ~ScratchFolder();
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;

    const std::filesystem::path& Root() const noexcept { return m_root; }
    // The folder, or `relative` ("/" separators) inside it, in the platform's own form.
    std::string Path() const { return m_root.string(); }
    std::string Path(const std::string& relative) const;

    // Makes `relative` hold exactly `content`, its folders made; returns its path.
    std::string Write(const std::string& relative, const std::string& content) const;
    // The same, last written `secondsSince1970`.
    std::string Put(const std::string& relative, const std::string& content,
                    std::int64_t secondsSince1970 = 1700000000) const;
    // The whole content of `relative`; "" when it cannot be read.
    std::string Content(const std::string& relative) const;

    // Makes the folder `relative` inside and makes it the current folder, for a test
    // that needs a game folder with something beside it; returns its path.
    std::filesystem::path EnterBelow(const std::string& relative);

private:
    void Remove() noexcept;

    std::filesystem::path m_root;
    std::filesystem::path m_previous;  // the current folder to go back to; empty when none
};

// For TEST_F: a fresh folder for every test.
class ScratchFolderTest : public ::testing::Test, public ScratchFolder {};

// For TEST_F: a fresh folder that is the current folder while each test runs.
class ScratchCurrentFolderTest : public ::testing::Test, public ScratchFolder {
protected:
    ScratchCurrentFolderTest() : ScratchFolder(Current::Enter) {}
};
