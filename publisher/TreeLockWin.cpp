// The lock on Windows: the lock file opened for writing without sharing it for writing,
// deleted by the system when the handle closes, at the process's end too.
#include "publisher/TreeLock.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "publisher/PublishError.h"

namespace {

// The holder's id, read through a handle that shares everything with it; the holder
// writes it right after it opened the file, so a look in that moment waits a little.
unsigned long HolderOf(const std::string& path)
{
    for (int tries = 0; tries < 20; ++tries) {
        const FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        char text[24] = {};
        DWORD got = 0;
        if (file && ::ReadFile(file.Get(), text, sizeof text - 1, &got, nullptr) && got > 0 && text[got - 1] == '\n')
            return std::strtoul(text, nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace

TreeLock::TreeLock(const std::string& tree) : m_path(tree + ".lock")
{
    const std::string& path = m_path;
    // A lock file that its holder has just closed is still being deleted for a moment:
    // it is opened again then, a few times.
    for (int tries = 0;; ++tries) {
        FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) {
            const std::string id = std::to_string(::GetCurrentProcessId()) + "\n";
            DWORD written = 0;
            if (!::WriteFile(file.Get(), id.data(), static_cast<DWORD>(id.size()), &written, nullptr))
                throw PublishError("Cannot lock \"" + path + "\": the lock file cannot be written.");
            m_file = std::move(file);
            return;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            throw PublishError(LockedMessage(tree, HolderOf(path)));
        if (error != ERROR_ACCESS_DENIED || tries >= 20)
            throw PublishError("Cannot lock \"" + path + "\": error " + std::to_string(error) + ".");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TreeLock::~TreeLock() = default;
