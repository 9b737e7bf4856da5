/*
 * Makes a uniquely named folder below the system's temporary one, builds paths and fixture files
 * in it, and deletes it on destruction. An empty m_root marks an object that owns nothing, as
 * after a move. A non-empty m_previous means that the current folder, which the whole process
 * shares, was changed and has to be put back before the removal.
 */
#include "tests/support/ScratchFolder.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(Current current)
{
    // Several test programs of several build trees share the temporary folder: a name
    // another one made first is passed over.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // create_directory gives false for a folder that is already there, so the next turn tries a
    // higher counter.
    do {
        m_root = fs::temp_directory_path() /
                 ("kvl-scratch-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    } while (!fs::create_directory(m_root));
    if (current == Current::Enter) {
        m_previous = fs::current_path();
        fs::current_path(m_root);
    }
}

ScratchFolder::~ScratchFolder() { Remove(); }

// The source is left with empty paths, so its own Remove returns at once and the folder is deleted
// by one owner only.
ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : m_root(std::exchange(other.m_root, {})), m_previous(std::exchange(other.m_previous, {}))
{
}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept
{
    if (this != &other) {
        // The folder held so far goes first; once m_root is overwritten, nothing would know its
        // path.
        Remove();
        m_root = std::exchange(other.m_root, {});
        m_previous = std::exchange(other.m_previous, {});
    }
    return *this;
}

void ScratchFolder::Remove() noexcept
{
    if (m_root.empty())
        return;
    std::error_code ignored;
    // The folder cannot go while it is the current one.
    if (!m_previous.empty())
        fs::current_path(m_previous, ignored);
    // This comes after the return to the previous folder, so a kept folder does not stay the
    // current one for the next test.
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "scratch folder kept: %s\n", m_root.string().c_str());
        return;
    }
    // Files a test left read-only must not keep the folder alive.
    for (const auto& entry : fs::recursive_directory_iterator(m_root, ignored))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

std::string ScratchFolder::Path(const std::string& relative) const
{
    return (m_root / fs::path(relative).make_preferred()).string();
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& content) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\n" from becoming "\r\n" on Windows. The temporary stream closes at the
    // end of the statement, so the content is written out before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path.string();
}

std::string ScratchFolder::Put(const std::string& relative, const std::string& content,
                               std::int64_t secondsSince1970) const
{
    const std::string path = Write(relative, content);
    // The file clock may count from another epoch than 1970, so the time goes through sys_seconds
    // and is converted.
    const std::chrono::sys_seconds written{std::chrono::seconds{secondsSince1970}};
    fs::last_write_time(path, std::chrono::file_clock::from_sys(written));
    return path;
}

std::string ScratchFolder::Content(const std::string& relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path ScratchFolder::EnterBelow(const std::string& relative)
{
    const fs::path folder = Path(relative);
    fs::create_directories(folder);
    // Only the first folder left is remembered; after Current::Enter or an earlier call, the way
    // back still leads to the original one.
    if (m_previous.empty())
        m_previous = fs::current_path();
    fs::current_path(folder);
    return folder;
}
