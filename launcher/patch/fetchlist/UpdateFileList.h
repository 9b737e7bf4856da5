// The list of files to fetch in a patch cycle (m_vecFiles): owned entries in list order,
// with an index by local path kept beside it, so that looking up the first entry of a
// path costs the same however long the list grows. Every change goes through this class,
// which keeps the two in step. Portable.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "launcher/patch/fetchlist/CUpdateEntry.h"

class UpdateFileList {
public:
    using Entries = std::list<std::unique_ptr<CUpdateEntry>>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    UpdateFileList() = default;
    UpdateFileList(const UpdateFileList&) = delete;
    UpdateFileList& operator=(const UpdateFileList&) = delete;
    UpdateFileList(UpdateFileList&&) = default;
    UpdateFileList& operator=(UpdateFileList&&) = default;

    iterator begin() noexcept { return m_entries.begin(); }
    iterator end() noexcept { return m_entries.end(); }
    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }
    bool empty() const noexcept { return m_entries.empty(); }
    std::size_t size() const noexcept { return m_entries.size(); }

    // Appends `entry` at the end of the list. Its m_strLocalPath is the key of the index
    // and must not change while the entry is listed.
    void Append(std::unique_ptr<CUpdateEntry> entry);

    // The first entry in list order whose m_strLocalPath equals `localPath` exactly
    // (case-sensitive, byte for byte); end() when there is none.
    iterator FindFirst(const std::string& localPath);

    // Deletes the entry at `position` (not end()); iterators to other entries stay valid.
    void Erase(iterator position);

    // Deletes every entry.
    void clear() noexcept;

private:
    Entries m_entries;
    // Local path -> its entries in list order. Entries are only ever appended, so each
    // vector stays in list order; almost every path has exactly one.
    std::unordered_map<std::string, std::vector<iterator>> m_byPath;
};
