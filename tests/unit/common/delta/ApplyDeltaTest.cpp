// Applying a delta to a file of the game folder on the real file system: the file ends
// either as the publisher's new file, with the listed time, or exactly as it was, and no
// working file outlives the call.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/delta/ApplyDelta.h"
#include "common/delta/MakeDelta.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/Sha256.h"
#include "framework/system/CFile.h"
#include "framework/system/WinHandles.h"
#include "tests/support/TestFiles.h"

namespace {

// A linear congruential generator, wrapping at 32 bits: the same seed gives the same bytes on
// every run. The byte is taken from bits 16 to 23, as the low bits of such a generator repeat
// after short periods. Seed 1 gives the state 1103527590 and so the first byte 0xC6.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string text(size, '\0');
    unsigned state = seed;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return text;
}

const std::string kOld = Pattern(3 << 20, 1);
// Two edits of different kinds: 5000 bytes replaced in place, then 100 bytes at 2 MB replaced by
// 300. Everything behind the second moves by 200 bytes, so the new file has 3145928 bytes against
// 3145728. It must stay below kOld, which has to be initialised first.
const std::string kNew = [] {
    std::string edited = kOld;
    edited.replace(1000, 5000, Pattern(5000, 2));
    edited.replace(2 << 20, 100, Pattern(300, 3));
    return edited;
}();

// The delta from `from` to `to` at level 3, as a string that WriteWhole can store; empty when
// MakeDelta gives none.
std::string DeltaBytes(const std::string& from, const std::string& to)
{
    const auto* f = reinterpret_cast<const unsigned char*>(from.data());
    const auto* t = reinterpret_cast<const unsigned char*>(to.data());
    const auto delta = MakeDelta({f, from.size()}, {t, to.size()}, 3);
    return delta ? std::string(delta->begin(), delta->end()) : std::string();
}

Sha256Digest DigestOf(const std::string& text)
{
    Sha256 hash;
    hash.Add(text.data(), text.size());
    return hash.Finish().value();
}

constexpr std::int64_t kListed = 1700000000;

// Each test works in a folder named after itself, below the current one, with the file to patch
// and the fetched delta side by side.
class ApplyDeltaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::string("delta_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
        m_target = m_dir + "\\pack.dat";
        m_delta = m_dir + "\\pack.dat.fetched";
    }
    // What the manifest would say of the target if `content` were the published file: its size,
    // digest and time. Passing other content than the delta makes provokes a mismatch.
    DeltaResult Listed(const std::string& content) const
    {
        return {m_target, content.size(), DigestOf(content), CTime(kListed)};
    }
    std::vector<std::string> FilesIn() const { return FileNamesIn(m_dir); }

    std::string m_dir;
    std::string m_target;
    std::string m_delta;
};

// The answer to the call's repeated question whether to go on; false would stop it.
const std::function<bool()> kGoOn = [] { return true; };

TEST_F(ApplyDeltaTest, ThePublishersFileTakesThePlaceOfTheOldOne)
{
    WriteWhole(m_target, kOld);
    WriteWhole(m_delta, DeltaBytes(kOld, kNew));
    EXPECT_EQ(ApplyDelta(m_delta, Listed(kNew), kGoOn), DeltaOutcome::written);
    EXPECT_EQ(ReadWhole(m_target), kNew);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_target, status));
    // The listed time has to be set on the result, or the file would carry the moment of patching.
    EXPECT_EQ(status.m_mtime.GetTime(), kListed);
    // The delta is the caller's to remove; nothing else is left.
    EXPECT_EQ(FilesIn(), (std::vector<std::string>{"pack.dat", "pack.dat.fetched"}));
}

TEST_F(ApplyDeltaTest, AReadOnlyFileIsPatchedAndStaysReadOnly)
{
    WriteWhole(m_target, kOld);
    ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_READONLY);
    WriteWhole(m_delta, DeltaBytes(kOld, kNew));
    EXPECT_EQ(ApplyDelta(m_delta, Listed(kNew), kGoOn), DeltaOutcome::written);
    EXPECT_EQ(ReadWhole(m_target), kNew);
    // The attribute has to be carried over to the new content; it is cleared afterwards so that
    // the file can be overwritten or deleted again.
    EXPECT_TRUE(::GetFileAttributesA(m_target.c_str()) & FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ApplyDeltaTest, NothingChangesWhenTheDeltaCannotMakeTheListedFile)
{
    const std::string delta = DeltaBytes(kOld, kNew);
    std::string flipped = delta;
    flipped[flipped.size() / 2] ^= 0x10;
    // As long as kOld, so the size alone cannot show that this is the wrong from-version.
    const std::string otherOld = Pattern(3 << 20, 9);
    // As long as kNew with only the last byte replaced, so the listed size agrees and the digest
    // has to tell the two apart.
    const std::string otherNew = kNew.substr(0, kNew.size() - 1) + "x";
    struct Case {
        const char* name;
        const std::string& local;     // what the game folder holds
        const std::string* fetched;   // the delta file, null: none arrived
        const std::string& listed;    // what the manifest lists
        DeltaOutcome expected;
    };
    const Case cases[] = {
        {"local file not the from-version", otherOld, &delta, kNew, DeltaOutcome::unusable},
        {"delta damaged", kOld, &flipped, kNew, DeltaOutcome::unusable},
        {"result not the listed one", kOld, &delta, otherNew, DeltaOutcome::unusable},
        {"no delta arrived", kOld, nullptr, kNew, DeltaOutcome::fileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWhole(m_target, c.local);
        ::DeleteFileA(m_delta.c_str());
        // With the delete above, the last case really has no delta, not the one of the case
        // before.
        if (c.fetched)
            WriteWhole(m_delta, *c.fetched);
        EXPECT_EQ(ApplyDelta(m_delta, Listed(c.listed), kGoOn), c.expected);
        EXPECT_EQ(ReadWhole(m_target), c.local);
        EXPECT_FALSE(Exists(m_target + PatchInfo::kDeltaResultEnding));
    }
}

TEST_F(ApplyDeltaTest, AStopOrAHeldFileLeavesTheFileAsItWas)
{
    WriteWhole(m_target, kOld);
    WriteWhole(m_delta, DeltaBytes(kOld, kNew));
    // The first question is already answered with no.
    EXPECT_EQ(ApplyDelta(m_delta, Listed(kNew), [] { return false; }), DeltaOutcome::stopped);
    EXPECT_EQ(ReadWhole(m_target), kOld);
    {
        // The game, say, holds the file open without sharing it for writing.
        const ScopedHandle held(::CreateFileA(m_target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        // The holder shares the file for reading only, so it can be neither written nor replaced
        // until the handle closes at the end of the block.
        EXPECT_EQ(ApplyDelta(m_delta, Listed(kNew), kGoOn), DeltaOutcome::fileError);
    }
    EXPECT_EQ(ReadWhole(m_target), kOld);
    EXPECT_FALSE(Exists(m_target + PatchInfo::kDeltaResultEnding));
}

TEST_F(ApplyDeltaTest, AStopAtAnyPointLeavesTheFileAsItWas)
{
    // Every question the call asks is a point where the player may close the window:
    // while the room is made, while the delta is decoded, while the result is hashed.
    WriteWhole(m_target, kOld);
    WriteWhole(m_delta, DeltaBytes(kOld, kNew));
    int asked = 0;
    const DeltaResult listed = Listed(kNew);
    // The answer is true each time; this run only counts the questions, which gives the loop below
    // its range.
    ASSERT_EQ(ApplyDelta(m_delta, listed, [&] { return ++asked > 0; }), DeltaOutcome::written);
    ASSERT_GT(asked, 3);
    for (int stopAt = 0; stopAt < asked; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // The counting run left the new file here, so the old one is put back before each stop.
        WriteWhole(m_target, kOld);
        int n = 0;
        // Says yes stopAt times and then no: 0 refuses the first question, asked - 1 the last.
        // This relies on the call asking equally often for the same input.
        EXPECT_EQ(ApplyDelta(m_delta, listed, [&] { return n++ < stopAt; }), DeltaOutcome::stopped);
        EXPECT_EQ(ReadWhole(m_target), kOld);
        EXPECT_FALSE(Exists(m_target + PatchInfo::kDeltaResultEnding));
    }
}

} // namespace
