// The real thing: "cfg/mainoption.ini" in a scratch game folder that is the current
// folder while the case runs, written and read through the platform's profile functions,
// as the launcher does it.
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "launcher/ui/settings/PrivateProfile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/unit/launcher/ui/settings/SettingsFile.h"

namespace {

constexpr char kPath[] = "cfg/mainoption.ini";

// A double-null-terminated list, as the section calls return them, split at the nulls.
std::vector<std::string> SplitAtNulls(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> items;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        items.emplace_back(&buffer[at]);
        at += static_cast<DWORD>(items.back().size()) + 1;
    }
    return items;
}

class RealSettingsFile final : public SettingsFile {
public:
    RealSettingsFile(const std::optional<std::string>& initial, bool folderExists)
    {
        if (folderExists)
            std::filesystem::create_directory(m_game.Root() / "cfg");
        if (initial)
            std::ofstream(m_game.Root() / kPath, std::ios::binary) << *initial;
    }

    ProfileStore& Store() override { return MainOptionFile(); }

    std::optional<Sections> Contents() const override
    {
        if (!std::filesystem::exists(m_game.Root() / kPath))
            return std::nullopt;
        std::vector<char> buffer(64 * 1024);
        const auto size = static_cast<DWORD>(buffer.size());
        Sections sections;
        for (const std::string& name : SplitAtNulls(buffer, ::GetPrivateProfileSectionNamesA(buffer.data(), size, kPath)))
            sections.emplace_back(name, std::vector<std::string>{});
        for (auto& [name, lines] : sections)
            lines = SplitAtNulls(buffer, ::GetPrivateProfileSectionA(name.c_str(), buffer.data(), size, kPath));
        return sections;
    }

private:
    ScratchFolder m_game{ScratchFolder::Current::Enter};
};

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::Make(const std::optional<std::string>& initial, bool folderExists)
{
    return std::make_unique<RealSettingsFile>(initial, folderExists);
}
