#include "launcher/ui/settings/PrivateProfile.h"

#include <windows.h>

int PrivateProfile::ReadInt(const char* section, const char* key, int defaultValue) const
{
    return static_cast<int>(::GetPrivateProfileIntA(section, key, defaultValue, m_strPath.c_str()));
}

void PrivateProfile::WriteString(const char* section, const char* key, const char* value)
{
    // A missing cfg folder or a read-only file leaves the file as it was; the game then
    // goes on with what it finds there.
    ::WritePrivateProfileStringA(section, key, value, m_strPath.c_str());
}

ProfileStore& MainOptionFile()
{
    static PrivateProfile file("cfg/mainoption.ini");
    return file;
}
