/*
 * Hands reads and writes to the platform's profile calls with the stored path, and reports
 * failures as error codes, 0 meaning success.
 */
#include "launcher/ui/settings/PrivateProfile.h"

#include <windows.h>

int PrivateProfile::ReadInt(const char* section, const char* key, int defaultValue) const
{
    return static_cast<int>(::GetPrivateProfileIntA(section, key, defaultValue, m_strPath.c_str()));
}

unsigned long PrivateProfile::MakeFolder()
{
    const std::string::size_type folderEnd = m_strPath.find_last_of("/\\");
    // For cfg/mainoption.ini the cut falls at index 3 and leaves cfg; a bare name has no folder to
    // make.
    if (folderEnd == std::string::npos || folderEnd == 0)
        return 0;
    const std::string folder = m_strPath.substr(0, folderEnd);
    if (::CreateDirectoryA(folder.c_str(), nullptr))
        return 0;
    // Taken before GetFileAttributesA, which can replace the last error.
    const DWORD error = ::GetLastError();
    // There already: a folder is what is wanted, anything else is in its way.
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error;
}

unsigned long PrivateProfile::WriteString(const char* section, const char* key, const char* value)
{
    if (::WritePrivateProfileStringA(section, key, value, m_strPath.c_str()))
        return 0;
    const DWORD error = ::GetLastError();
    // A failure with a last error of 0 must not read as success.
    return error ? error : ERROR_WRITE_FAULT;
}

ProfileStore& MainOptionFile()
{
    static PrivateProfile file("cfg/mainoption.ini");
    return file;
}
