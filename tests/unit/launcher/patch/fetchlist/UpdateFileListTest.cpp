// The list of files to fetch: its index by local path must give exactly what a search
// from the front of the list gives, whatever was appended and erased before.
#include "launcher/patch/fetchlist/UpdateFileList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CUpdateEntry> Entry(const std::string& localPath, std::uint32_t tag)
{
    auto entry = std::make_unique<CUpdateEntry>();
    entry->m_strLocalPath = localPath;
    entry->m_nDownloadSize = tag;
    return entry;
}

// What the list holds, as (path, tag) in list order.
std::vector<std::pair<std::string, std::uint32_t>> Contents(const UpdateFileList& list)
{
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const auto& entry : list)
        out.emplace_back(entry->m_strLocalPath, entry->m_nDownloadSize);
    return out;
}

UpdateFileList::iterator FrontSearch(UpdateFileList& list, const std::string& path)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->m_strLocalPath == path)
            return it;
    return list.end();
}

TEST(UpdateFileListTest, FirstOfRepeatedPathsUntilErased)
{
    UpdateFileList list;
    list.Append(Entry("a", 1));
    list.Append(Entry("b", 2));
    list.Append(Entry("a", 3));
    EXPECT_EQ((*list.FindFirst("a"))->m_nDownloadSize, 1u);
    EXPECT_EQ(list.FindFirst("A"), list.end());  // exact, case-sensitive

    list.Erase(list.FindFirst("a"));
    EXPECT_EQ((*list.FindFirst("a"))->m_nDownloadSize, 3u);
    list.Erase(list.FindFirst("a"));
    EXPECT_EQ(list.FindFirst("a"), list.end());
    list.Append(Entry("a", 4));
    EXPECT_EQ((*list.FindFirst("a"))->m_nDownloadSize, 4u);
    EXPECT_EQ(Contents(list), (std::vector<std::pair<std::string, std::uint32_t>>{{"b", 2}, {"a", 4}}));

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.FindFirst("b"), list.end());
}

TEST(UpdateFileListTest, ErasingALaterDuplicateKeepsTheFirst)
{
    UpdateFileList list;
    list.Append(Entry("a", 1));
    list.Append(Entry("a", 2));
    list.Erase(std::next(list.begin()));
    EXPECT_EQ((*list.FindFirst("a"))->m_nDownloadSize, 1u);
    EXPECT_EQ(list.size(), 1u);
}

// A long mixed run of appends, first-entry replacements and erasures anywhere, checked
// against the plain search after every step.
TEST(UpdateFileListTest, AgreesWithSearchFromTheFront)
{
    UpdateFileList list;
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (std::uint32_t step = 0; step < 5000; ++step) {
        const std::string path = "data\\f" + std::to_string(next() % 40);
        switch (next() % 4) {
        case 0:
        case 1:
            list.Append(Entry(path, step));
            break;
        case 2:
            if (auto first = list.FindFirst(path); first != list.end()) {
                list.Erase(first);
                list.Append(Entry(path, step));
            }
            break;
        default:
            if (!list.empty()) {
                auto victim = list.begin();
                std::advance(victim, next() % list.size());
                list.Erase(victim);
            }
        }
        const std::string probe = "data\\f" + std::to_string(next() % 40);
        ASSERT_EQ(list.FindFirst(probe), FrontSearch(list, probe)) << "step " << step;
    }
}

}  // namespace
