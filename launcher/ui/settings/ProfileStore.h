// The two private-profile calls that the launcher's settings need, behind a narrow seam:
// the launcher passes the platform's functions on its settings file (PrivateProfile.h);
// the host tree's tests pass a stand-in that keeps the sections in memory.
#pragma once

class ProfileStore {
public:
    // The value of `key` in `section` read as a decimal integer; `defaultValue` when the
    // file, the section or the key is missing.
    virtual int ReadInt(const char* section, const char* key, int defaultValue) const = 0;
    // Sets `key` in `section` to `value`, creating the file, the section or the key as
    // needed (not the file's folder). 0 when it was written, otherwise the platform's
    // error code; a settings file that cannot be written keeps what it held.
    virtual unsigned long WriteString(const char* section, const char* key, const char* value) = 0;
    // Makes the file's folder when it is missing. 0 when it is there, otherwise the
    // platform's error code.
    virtual unsigned long MakeFolder() = 0;

protected:
    ~ProfileStore() = default;
};
