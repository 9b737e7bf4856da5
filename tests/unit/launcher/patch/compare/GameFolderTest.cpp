/*
 * Builds the files and folders the comparison tests start from and tells what stands on disk
 * afterwards. Relative paths are resolved against the current folder, so results depend on the
 * folder the test has entered. A failed assertion leaves only the helper, and the calling test
 * runs on.
 */
#include "tests/unit/launcher/patch/compare/GameFolderTest.h"

#include <fstream>

#include "framework/system/WinHandles.h"

namespace fs = std::filesystem;

void GameFolderTest::WriteFile(const std::string& path, std::uint32_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'k');
    ASSERT_TRUE(IsFile(path)) << path;
}

void GameFolderTest::SetLastWriteTime(const std::string& path, std::int64_t secondsSince1970)
{
    // File times count 100 ns ticks from 1601-01-01, 11644473600 s before 1970.
    const std::uint64_t ticks = std::uint64_t(secondsSince1970 + 11644473600) * 10000000;
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a folder as well, which tests that date a
    // folder need.
    const ScopedHandle file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(file.IsValid()) << path;
    ASSERT_TRUE(::SetFileTime(file.Get(), nullptr, nullptr, &written)) << path;
}

void GameFolderTest::MakeFolder(const std::string& path)
{
    fs::create_directories(path);
}

bool GameFolderTest::IsFile(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool GameFolderTest::IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first check a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
