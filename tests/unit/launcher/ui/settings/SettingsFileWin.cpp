// The real thing: "cfg/mainoption.ini" in a scratch game folder that is the current
// folder while the case runs, written and read through the platform's profile functions,
// as the launcher does it.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "launcher/ui/settings/PrivateProfile.h"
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
        static std::atomic<unsigned> counter{0};
        m_root = std::filesystem::temp_directory_path()
                 / ("kvl-settings-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_root);
        if (folderExists)
            std::filesystem::create_directory(m_root / "cfg");
        if (initial)
            std::ofstream(m_root / kPath, std::ios::binary) << *initial;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
    }

    ~RealSettingsFile() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    ProfileStore& Store() override { return MainOptionFile(); }

    std::optional<Sections> Contents() const override
    {
        if (!std::filesystem::exists(m_root / kPath))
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
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
};

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::Make(const std::optional<std::string>& initial, bool folderExists)
{
    return std::make_unique<RealSettingsFile>(initial, folderExists);
}
