// The host tree's stand-in for the platform's profile functions: sections and keys in
// memory, in file order, found without regard to case, values read as the platform reads
// them (a missing or empty value gives the default, the text a decimal integer), new
// sections and keys appended at the end. A missing cfg folder makes every write fail.
#include <strings.h>

#include <cstdlib>

#include "tests/unit/launcher/ui/settings/SettingsFile.h"

namespace {

std::string KeyOf(const std::string& line) { return line.substr(0, line.find('=')); }

// The line of `key` in `section`, or null; const or not as `sections` is.
template <class AnySections>
auto FindLine(AnySections& sections, const char* section, const char* key) -> decltype(&sections[0].second[0])
{
    for (auto& [name, lines] : sections) {
        if (::strcasecmp(name.c_str(), section) != 0)
            continue;
        for (auto& line : lines) {
            if (::strcasecmp(KeyOf(line).c_str(), key) == 0)
                return &line;
        }
    }
    return nullptr;
}

class MemorySettingsFile final : public SettingsFile, private ProfileStore {
public:
    MemorySettingsFile(const std::optional<std::string>& initial, bool folderExists)
        : m_bFolder(folderExists), m_bFile(initial.has_value())
    {
        if (initial)
            m_sections = ParseSections(*initial);
    }

    ProfileStore& Store() override { return *this; }
    std::optional<Sections> Contents() const override
    {
        return m_bFile ? std::optional<Sections>(m_sections) : std::nullopt;
    }

private:
    int ReadInt(const char* section, const char* key, int defaultValue) const override
    {
        const std::string* line = FindLine(m_sections, section, key);
        const size_t equals = line ? line->find('=') : std::string::npos;
        if (equals == std::string::npos || equals + 1 == line->size())
            return defaultValue;
        return static_cast<int>(std::strtol(line->c_str() + equals + 1, nullptr, 10));
    }

    unsigned long MakeFolder() override
    {
        m_bFolder = true;
        return 0;
    }

    unsigned long WriteString(const char* section, const char* key, const char* value) override
    {
        // The platform's "path not found".
        if (!m_bFolder)
            return 3;
        m_bFile = true;
        const std::string line = std::string(key) + "=" + value;
        if (std::string* existing = FindLine(m_sections, section, key)) {
            *existing = line;
            return 0;
        }
        auto found = m_sections.begin();
        while (found != m_sections.end() && ::strcasecmp(found->first.c_str(), section) != 0)
            ++found;
        if (found == m_sections.end())
            found = m_sections.insert(found, {section, {}});
        found->second.push_back(line);
        return 0;
    }


    bool m_bFolder;
    bool m_bFile;
    Sections m_sections;
};

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::Make(const std::optional<std::string>& initial, bool folderExists)
{
    return std::make_unique<MemorySettingsFile>(initial, folderExists);
}
