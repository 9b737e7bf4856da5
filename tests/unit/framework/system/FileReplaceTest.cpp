// ReplaceFileWith and DeleteFileAnyway on the real Win32 calls: a target is either the
// new file or exactly the old one.
#include <windows.h>

#include <chrono>
#include <thread>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "framework/system/CFile.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"
#include "common/patchinfo/GameFolderNames.h"
#include "tests/support/ScratchFolder.h"

namespace {

using FileReplaceTest = ScratchFolderTest;

bool ReadOnly(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

FILETIME LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA facts = {};
    EXPECT_TRUE(::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts));
    return facts.ftLastWriteTime;
}

// Whatever the caller last saw there: a hint of a free name is never trusted.
TEST_F(FileReplaceTest, ReplacesMissingPlainAndReadOnlyTargets)
{
    for (const auto& [exists, readOnly, seen] :
         {std::tuple{false, false, TargetSeen::unknown}, std::tuple{true, false, TargetSeen::unknown},
          std::tuple{true, true, TargetSeen::unknown}, std::tuple{false, false, TargetSeen::absent},
          std::tuple{true, false, TargetSeen::absent}, std::tuple{true, true, TargetSeen::absent}}) {
        SCOPED_TRACE(testing::Message() << "exists " << exists << ", read-only " << readOnly << ", seen absent "
                                        << (seen == TargetSeen::absent));
        const std::string target = Path("target.dat");
        DeleteFileAnyway(target);
        if (exists) {
            Write("target.dat", "old");
            if (readOnly)
                ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        const std::string staged = Write("target.dat.new", "new");
        ReplaceFileWith(staged, target, seen);
        EXPECT_EQ(Content("target.dat"), "new");
        EXPECT_FALSE(ReadOnly(target));
        EXPECT_EQ(::GetFileAttributesA(staged.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(FileReplaceTest, AHeldTargetStaysExactlyAsItWas)
{
    for (const auto& [readOnly, seen] : {std::pair{false, TargetSeen::unknown}, std::pair{true, TargetSeen::unknown},
                                        std::pair{false, TargetSeen::absent}, std::pair{true, TargetSeen::absent}}) {
        SCOPED_TRACE(testing::Message() << "read-only " << readOnly << ", seen absent " << (seen == TargetSeen::absent));
        const std::string target = Write("held.dat", "old");
        FILETIME old = {};
        {
            // Held the way a running program holds its file: reading shared, no writers.
            CFile holder(target, CFile::modeRead | CFile::shareDenyWrite);
            if (readOnly)
                ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
            old = LastWrite(target);
            const std::string staged = Write("held.dat.new", "new");
            EXPECT_THROW(ReplaceFileWith(staged, target, seen), CFileException);
            EXPECT_EQ(Content("held.dat"), "old");
            EXPECT_EQ(ReadOnly(target), readOnly);
            const FILETIME now = LastWrite(target);
            EXPECT_EQ(::CompareFileTime(&old, &now), 0);
            EXPECT_EQ(Content("held.dat.new"), "new") << "the staged file is the caller's to delete";
        }
        DeleteFileAnyway(target);
    }
}

// Lets go of `handle` after `delay` on a thread of its own, as a scanner that opened a
// file for a moment does.
class ShortHold {
public:
    ShortHold(HANDLE handle, std::chrono::milliseconds delay)
        : m_thread([handle, delay] {
              std::this_thread::sleep_for(delay);
              ::CloseHandle(handle);
          })
    {
    }
    ~ShortHold() { m_thread.join(); }
    ShortHold(const ShortHold&) = delete;
    ShortHold& operator=(const ShortHold&) = delete;

private:
    std::thread m_thread;
};

// A fresh file that something opened for a moment, not sharing its deletion, is put in
// place once it is let go; a target that a program holds is refused at once, even when
// the holder would let go a moment later.
TEST_F(FileReplaceTest, AMomentaryHoldIsWaitedForAHeldTargetIsNot)
{
    for (const auto& [targetExists, seen] :
         {std::pair{false, TargetSeen::unknown}, std::pair{true, TargetSeen::unknown},
          std::pair{false, TargetSeen::absent}, std::pair{true, TargetSeen::absent}}) {
        SCOPED_TRACE(testing::Message() << "target exists " << targetExists << ", seen absent "
                                        << (seen == TargetSeen::absent));
        const std::string target = Path("fresh.dat");
        DeleteFileAnyway(target);
        if (targetExists)
            Write("fresh.dat", "old");
        const std::string staged = Write("fresh.dat.new", "new");
        {
            const HANDLE scanner = ::CreateFileA(staged.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
            ShortHold hold(scanner, std::chrono::milliseconds(150));
            EXPECT_NO_THROW(ReplaceFileWith(staged, target, seen));
        }
        EXPECT_EQ(Content("fresh.dat"), "new");
        EXPECT_EQ(::GetFileAttributesA(staged.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    const std::string target = Write("running.dat", "old");
    const std::string staged = Write("running.dat.new", "new");
    {
        const HANDLE program =
            ::CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(program, INVALID_HANDLE_VALUE);
        ShortHold hold(program, std::chrono::milliseconds(150));
        EXPECT_THROW(ReplaceFileWith(staged, target), CFileException);
    }
    EXPECT_EQ(Content("running.dat"), "old");
}

TEST_F(FileReplaceTest, DeleteFileAnyway)
{
    const std::string plain = Write("plain.dat", "x");
    const std::string readOnly = Write("readonly.dat", "x");
    ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteFileAnyway(plain));
    EXPECT_TRUE(DeleteFileAnyway(readOnly));
    EXPECT_TRUE(DeleteFileAnyway(Path("missing.dat")));
    EXPECT_TRUE(DeleteFileAnyway(Path("no folder/missing.dat")));
    EXPECT_EQ(::GetFileAttributesA(readOnly.c_str()), INVALID_FILE_ATTRIBUTES);

    // A file that cannot go keeps its read-only attribute.
    const std::string held = Write("held.dat", "x");
    CFile holder(held, CFile::modeRead | CFile::shareDenyWrite);
    ::SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileAnyway(held));
    EXPECT_TRUE(ReadOnly(held));
}

// A staged file an earlier run left, of whatever attributes, gives way to this run's;
// where none can be made, nothing is left either.
TEST_F(FileReplaceTest, StagedFileTakesThePlaceOfALeftover)
{
    struct Leftover {
        const char* what;
        bool exists;
        DWORD attributes;
    };
    for (const Leftover& leftover : {Leftover{"none", false, 0}, Leftover{"plain", true, FILE_ATTRIBUTE_NORMAL},
                                     Leftover{"read-only", true, FILE_ATTRIBUTE_READONLY},
                                     Leftover{"hidden", true, FILE_ATTRIBUTE_HIDDEN}}) {
        SCOPED_TRACE(leftover.what);
        const std::string target = Write("target.dat", "old");
        const std::string staged = target + PatchInfo::kPartEnding;
        if (leftover.exists) {
            Write("target.dat" + std::string(PatchInfo::kPartEnding), "a longer stale content");
            ::SetFileAttributesA(staged.c_str(), leftover.attributes);
        }
        {
            StagedFile file(target, PatchInfo::kPartEnding);
            ASSERT_TRUE(file.Create());
            ASSERT_TRUE(file.Write("new", 3));
            ASSERT_TRUE(file.Commit());
        }
        EXPECT_EQ(Content("target.dat"), "new");
        EXPECT_EQ(::GetFileAttributesA(staged.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    StagedFile nowhere(Path("no folder/target.dat"), PatchInfo::kPartEnding);
    CFileException refused;
    EXPECT_FALSE(nowhere.Create(&refused));
    EXPECT_NE(refused.m_lOsError, 0);
}

} // namespace
