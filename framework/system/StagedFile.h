// The new content of a file, written beside it and put in its place only when complete,
// so that a failed download or unpacking never destroys a good file and never passes for
// one. Windows only.
#pragma once

#include <cstdint>
#include <string>

#include "framework/system/CFile.h"
#include "framework/system/CFileException.h"
#include "framework/system/FileReplace.h"

class StagedFile {
public:
    // Nothing is created yet. The staged file will be `target` + `suffix`, a name that no
    // game file uses (the callers' endings are listed with the game folder's names). With an empty suffix the target is written in place: for a working
    // file of the caller's, which no good file stands behind; it still goes unless it
    // is committed.
    StagedFile(std::string target, const char* suffix);
    // Closes the staged file and deletes it unless it was committed.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the staged file, empty, replacing one left by an earlier run (read-only or
    // not). False when it cannot be created (for example when the target's folder does
    // not exist), with the reason in *error when given.
    bool Create(CFileException* error = nullptr);
    // Opens the staged file that an earlier attempt left, to write on after its first
    // `length` bytes. False when there is none, or it does not hold exactly that many.
    bool Continue(std::uint64_t length);
    // Closes the staged file and leaves it where it is, for a later attempt to continue.
    void Keep() noexcept;
    // The open staged file. Its writes throw CFileException.
    CFile& File() noexcept { return m_file; }
    // Writes all `size` bytes; false when that fails or falls short.
    bool Write(const void* data, unsigned size);
    // Closes the staged file, if it is still open, and puts it in place of the target
    // (ReplaceFileWith; written in place, it is the target already): a read-only target
    // is replaced too. Throws CFileException when the target cannot be replaced (another
    // program holds it open); the target is then exactly as it was and the staged file is
    // deleted by the destructor. False when the staged file cannot be closed cleanly; the
    // target is untouched.
    bool Commit(TargetSeen seen = TargetSeen::unknown);

private:
    std::string m_strTarget;
    std::string m_strStaged;
    CFile m_file;
    bool m_bCommitted = false;
    bool m_bKept = false;
};
