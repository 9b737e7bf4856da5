// The lock on the host: flock on the lock file, which the kernel drops with the process.
#include "publisher/TreeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "publisher/PublishError.h"

namespace {

// The holder writes its id right after it took the lock; a look in that moment waits a
// little for it, never long.
unsigned long HolderOf(int fd)
{
    for (int tries = 0; tries < 20; ++tries) {
        char text[24] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        if (got > 0 && text[got - 1] == '\n')
            return std::strtoul(text, nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

[[noreturn]] void Fail(const std::string& path)
{
    const int error = errno;
    throw PublishError("Cannot lock \"" + path + "\": " + std::strerror(error) + ".");
}

}  // namespace

TreeLock::TreeLock(const std::string& tree) : m_path(tree + ".lock")
{
    const std::string& path = m_path;
    // The previous holder removes the file before it lets go: a run that opened that
    // file just before finds it gone once it holds the lock, and takes the new one.
    for (;;) {
        FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!file)
            Fail(path);
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                Fail(path);
            throw PublishError(LockedMessage(tree, HolderOf(file.Get())));
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(file.Get(), &held) != 0)
            Fail(path);
        if (::stat(path.c_str(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev)
            continue;
        const std::string id = std::to_string(static_cast<unsigned long>(::getpid())) + "\n";
        if (::ftruncate(file.Get(), 0) != 0 || ::pwrite(file.Get(), id.data(), id.size(), 0) != static_cast<ssize_t>(id.size()))
            Fail(path);
        m_file = std::move(file);
        return;
    }
}

TreeLock::~TreeLock()
{
    ::unlink(m_path.c_str());
}
