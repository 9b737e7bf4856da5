// The platform's private-profile (INI) functions on one file.
#pragma once

#include <string>
#include <utility>

#include "launcher/ui/settings/ProfileStore.h"

class PrivateProfile final : public ProfileStore {
public:
    // `path` is handed to the platform unchanged: a relative one resolves against the
    // current folder, provided it names a folder (a bare file name would mean the
    // Windows folder).
    explicit PrivateProfile(std::string path) : m_strPath(std::move(path)) {}

    int ReadInt(const char* section, const char* key, int defaultValue) const override;
    unsigned long WriteString(const char* section, const char* key, const char* value) override;
    unsigned long MakeFolder() override;

private:
    std::string m_strPath;
};

// The settings file shared with the game, "cfg/mainoption.ini" in the current folder
// (the game folder), one for the process.
ProfileStore& MainOptionFile();
