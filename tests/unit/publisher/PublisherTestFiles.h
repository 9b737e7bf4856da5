// A scratch folder for one test, removed with everything in it at the end.
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const noexcept { return m_path; }
    // Writes `content` to `relative` ("/" separators), making its folders; returns its path.
    std::string Put(const std::string& relative, const std::string& content, std::int64_t mtime = 1700000000);

private:
    std::string m_path;
};
