// The new content of a file, written beside it and put in its place only when complete,
// so that a failed download never destroys a good file and never passes for one.
#pragma once

#include <string>

#include <windows.h>

#include "framework/WinHandles.h"

class StagedFile {
public:
    // Nothing is created yet. The staged file will be `target` + kSuffix, a name that no
    // game file uses.
    explicit StagedFile(std::string target);
    // Closes the staged file and deletes it unless it was committed.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    static constexpr const char* kSuffix = ".kvlpart";

    // Creates the staged file, empty, replacing one left by an earlier run. False when it
    // cannot be created (for example when the target's folder does not exist).
    bool Create();
    // Writes all `size` bytes with one WriteFile. False when that fails or falls short.
    bool Write(const void* data, DWORD size);
    // Closes the staged file and puts it in place of the target (ReplaceFileWith): a
    // read-only target is replaced too. Throws CFileException when the target cannot be
    // replaced (another program holds it open); the target is then exactly as it was and
    // the staged file is deleted by the destructor. False when the staged file cannot be
    // closed cleanly; the target is untouched.
    bool Commit();

private:
    std::string m_strTarget;
    std::string m_strStaged;
    ScopedHandle m_file;
    bool m_bCommitted = false;
};
