// A fresh, empty folder for one test, removed with everything in it afterwards.
// Fixture files are written and read with the standard library, not with the classes
// under test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_root = std::filesystem::temp_directory_path()
                 / ("kvl-files-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_root);
    }

    void TearDown() override
    {
        // Files a test left read-only must not keep the folder alive.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    // The path of `name` inside the folder, in the platform's own form.
    std::string Path(const std::string& name) const { return (m_root / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(m_root / name, std::ios::binary | std::ios::trunc) << content;
        return Path(name);
    }

    std::string Content(const std::string& name) const
    {
        std::ifstream in(m_root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
};
