// Stale-file removal with the installation's key written through the real registry
// functions of the test prefix. The prefix is a 32-bit one (wine32 only): there is a
// single registry view, and KEY_WOW64_64KEY is accepted and changes nothing, just as
// HKEY_CURRENT_USER\SOFTWARE is one key for both views on 64-bit Windows.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "framework/system/RegistryValue.h"
#include "framework/system/WinHandles.h"
#include "launcher/patch/compare/StaleFiles.h"
#include "tests/unit/launcher/patch/compare/GameFolderTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kParentKey = "SOFTWARE\\Tandro";
const std::string kKey = kParentKey + "\\KVL";

bool KeyExists(const std::string& path)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(opened);
    return true;
}

// The installation's key for one test: whatever it held before is put aside and comes
// back afterwards, and keys the test made are removed again.
class InstallationKey {
public:
    // The initialisers run in declaration order and read the old state before the body deletes the
    // key, so a test starts without it.
    InstallationKey()
        : m_bHadParent(KeyExists(kParentKey)), m_bHadKey(KeyExists(kKey)),
          m_previous(ReadRegistryDefaultValue(HKEY_CURRENT_USER, kKey, KEY_READ | KEY_WOW64_64KEY, 4096))
    {
        Remove();
    }

    // The test's own key goes first, then an earlier key is recreated with its saved default
    // value, or without one if m_previous is empty. The parent is deleted only if the constructor
    // found none; RegDeleteKeyExA refuses a key that still has subkeys, so the child has to go
    // before it.
    ~InstallationKey()
    {
        Remove();
        if (m_bHadKey)
            Write(m_previous, KEY_WOW64_64KEY);
        if (!m_bHadParent)
            ::RegDeleteKeyExA(HKEY_CURRENT_USER, kParentKey.c_str(), KEY_WOW64_64KEY, 0);
    }

    InstallationKey(const InstallationKey&) = delete;
    InstallationKey& operator=(const InstallationKey&) = delete;

    // As an installation writes it: the key with the folder as its default value.
    // Nothing as the value makes the key alone.
    static void Write(const std::optional<std::string>& folder, REGSAM view)
    {
        HKEY created = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_WRITE | view, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        const ScopedRegKey key(created);
        if (folder) {
            ASSERT_EQ(::RegSetValueExA(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder->c_str()),
                                       static_cast<DWORD>(folder->size() + 1)),
                      ERROR_SUCCESS);
        }
    }

    // The result is ignored because a key that is not there is a normal case, for example in the
    // constructor on a machine without an installation.
    static void Remove() { ::RegDeleteKeyExA(HKEY_CURRENT_USER, kKey.c_str(), KEY_WOW64_64KEY, 0); }

private:
    bool m_bHadParent;
    bool m_bHadKey;
    std::optional<std::string> m_previous;
};

// Runs the removal in a game folder below the scratch root, which leaves room beside it for files
// that must survive. m_key is a member, so it is built before SetUp and destroyed after TearDown,
// and the registry is put back even when an assertion ends the test early.
class StaleFiles : public GameFolderTest {
protected:
    void SetUp() override
    {
        GameFolderTest::SetUp();
        m_game = EnterBelow("game");
    }

    static void WriteList(const fs::path& folder, const std::string& content)
    {
        std::ofstream(folder / "UpdateList.dat", std::ios::binary | std::ios::trunc) << content;
    }

    // The files every case starts with, in the game folder and beside it.
    void MakeFiles()
    {
        MakeFolder("data");
        MakeFolder("folder");
        for (const char* path : {"a.dat", "data\\b.dat", "keep.dat", "victim.dat"})
            WriteFile(path, 3);
        // Has the same name as a file in the game folder but lies outside it, so a path that
        // climbs out shows up separately in Deleted.
        std::ofstream(Root() / "victim.dat") << "outside";
    }

    // Which of MakeFiles' files are gone.
    std::set<std::string> Deleted() const
    {
        // Paths are relative to the current folder except for the outside file, which is reported
        // as ..\victim.dat. A set makes the order of deletion irrelevant to the comparison.
        std::set<std::string> gone;
        for (const char* path : {"a.dat", "data\\b.dat", "keep.dat", "victim.dat"})
            if (!IsFile(path))
                gone.insert(path);
        if (!IsFolder("folder"))
            gone.insert("folder");
        if (!fs::exists(Root() / "victim.dat"))
            gone.insert("..\\victim.dat");
        return gone;
    }

    InstallationKey m_key;
    fs::path m_game;
};

using Names = std::set<std::string>;

} // namespace

TEST_F(StaleFiles, WithoutTheKey)
{
    MakeFiles();
    WriteList(m_game, "[DELETEFILES]\na.dat\n");
    // The constructor of m_key has already removed the key, so this call finds none, although the
    // list names a.dat.
    RemoveStaleFiles(kKey);
    EXPECT_EQ(Deleted(), Names{});

    // The key without a value.
    InstallationKey::Write(std::nullopt, KEY_WOW64_64KEY);
    RemoveStaleFiles(kKey);
    EXPECT_EQ(Deleted(), Names{});
}

TEST_F(StaleFiles, Lists)
{
    const std::string gameFolder = m_game.string();
    // One case uses this without its first two characters, the drive: C:\x\victim.dat becomes
    // \x\victim.dat, a path from the drive's root.
    const std::string outsideFile = (Root() / "victim.dat").string();
    const struct {
        const char* what;
        std::string list;
        Names deleted;
    } cases[] = {
        {"no list", "", {}},
        {"no marker", "17\na.dat\ndata\\b.dat\n", {}},
        {"marker in the middle of a line", "17\n;; [DELETEFILES] ;;\na.dat\n", {"a.dat"}},
        {"lines deleting files", "keep.dat\n[DELETEFILES]\na.dat\nmissing.dat\ndata\\b.dat\n",
         {"a.dat", "data\\b.dat"}},
        {"lines in text mode", "[DELETEFILES]\r\na.dat\r\ndata\\b.dat\r\n", {"a.dat", "data\\b.dat"}},
        {"forward slashes", "[DELETEFILES]\ndata/b.dat\n", {"data\\b.dat"}},
        {"an empty line", "[DELETEFILES]\n\n", {}},
        {"an empty line, then a file", "[DELETEFILES]\n\na.dat\n", {"a.dat"}},
        {"a folder, then a file", "[DELETEFILES]\nfolder\na.dat\n", {"a.dat"}},
        {"absolute paths", "[DELETEFILES]\n" + outsideFile + "\n" + gameFolder + "\\victim.dat\n", {}},
        {"a path from the root of the drive", "[DELETEFILES]\n" + outsideFile.substr(2) + "\n", {}},
        {"a drive's current folder", "[DELETEFILES]\n" + gameFolder.substr(0, 2) + "victim.dat\n", {}},
        {"parent folders", "[DELETEFILES]\n..\\victim.dat\n..\\game\\victim.dat\ndata\\..\\victim.dat\n", {}},
    };
    InstallationKey::Write(gameFolder, KEY_WOW64_64KEY);
    for (const auto& c : cases) {
        // Puts back what the previous case deleted, so each case starts from the same files.
        MakeFiles();
        // An empty string stands for no list file at all, so the one left by a previous case has
        // to be removed.
        if (c.list.empty())
            fs::remove(m_game / "UpdateList.dat");
        else
            WriteList(m_game, c.list);
        RemoveStaleFiles(kKey);
        EXPECT_EQ(Deleted(), c.deleted) << c.what;
    }
}

// The value has 200 bytes; "\UpdateList.dat" must still fit after the folder.
TEST_F(StaleFiles, LengthOfTheFolderPath)
{
    // The joined path has 184 + 15 = 199 characters, 200 with the terminating zero; from 185 it
    // would need 201, and nothing may be deleted.
    for (const std::size_t length : {std::size_t(184), std::size_t(185)}) {
        const std::string base = Root().string() + "\\";
        ASSERT_LT(base.size() + 10, length);
        // The name is padded until the whole path has the wanted length: with a base of 60
        // characters and 184 wanted, it is 124 times g.
        const fs::path folder = EnterBelow(std::string(length - base.size(), 'g'));
        ASSERT_EQ(folder.string().size(), length);
        MakeFiles();
        WriteList(folder, "[DELETEFILES]\na.dat\n");
        InstallationKey::Write(folder.string(), KEY_WOW64_64KEY);
        RemoveStaleFiles(kKey);
        EXPECT_EQ(Deleted(), length <= 184 ? Names{"a.dat"} : Names{}) << length;
    }
}

TEST_F(StaleFiles, WhichFolderTheKeyNames)
{
    // Both folders hold a list naming a.dat, so the outcome shows which one was used. The test
    // stays in the game folder, and a key that names the other one must lead to no deletion in
    // either.
    const fs::path other = Root() / "other";
    fs::create_directories(other);
    std::ofstream(other / "a.dat") << "other";
    WriteList(other, "[DELETEFILES]\na.dat\n");
    WriteList(m_game, "[DELETEFILES]\na.dat\n");

    std::string upper = m_game.string();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* what;
        std::string folder;
        // 0 asks for the process's default registry view instead of the 64-bit one.
        REGSAM view;
        Names deleted;
    } cases[] = {
        {"another installation", other.string(), KEY_WOW64_64KEY, {}},
        {"the game folder", m_game.string(), KEY_WOW64_64KEY, {"a.dat"}},
        {"with a trailing backslash", m_game.string() + "\\", KEY_WOW64_64KEY, {"a.dat"}},
        {"in capitals", upper, KEY_WOW64_64KEY, {"a.dat"}},
        {"with forward slashes", m_game.generic_string(), KEY_WOW64_64KEY, {"a.dat"}},
        {"written by a 32-bit installer", m_game.string(), 0, {"a.dat"}},
        {"a folder that is not there", m_game.string() + "\\none", KEY_WOW64_64KEY, {}},
    };
    for (const auto& c : cases) {
        MakeFiles();
        InstallationKey::Write(c.folder, c.view);
        RemoveStaleFiles(kKey);
        EXPECT_EQ(Deleted(), c.deleted) << c.what;
        // Deleted looks only at the game folder and the file beside it, so the other installation
        // needs its own check.
        EXPECT_TRUE(fs::exists(other / "a.dat")) << c.what;
    }
}
