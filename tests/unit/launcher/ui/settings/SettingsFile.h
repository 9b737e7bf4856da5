// One settings file for one test case, and what it holds, as the private-profile
// functions see it: its sections in file order, each with its "key=value" lines in order.
// The Windows tree makes a real "cfg/mainoption.ini" in a scratch game folder and reads
// it back through the platform; the host tree keeps the sections in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/ui/settings/ProfileStore.h"

using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The sections of INI text: "[name]" lines open a section, other non-empty lines belong
// to the section before them.
Sections ParseSections(const std::string& text);

class SettingsFile {
public:
    virtual ~SettingsFile() = default;

    // The file holding `initial` (none when it is empty), in a cfg folder that exists
    // when `folderExists`.
    static std::unique_ptr<SettingsFile> Make(const std::optional<std::string>& initial, bool folderExists);

    // The store the launcher's code works on.
    virtual ProfileStore& Store() = 0;
    // What the file holds now; nothing when there is no file.
    virtual std::optional<Sections> Contents() const = 0;
};
