#include "launcher/patch/fetchlist/UpdateFileList.h"

#include <algorithm>
#include <utility>

void UpdateFileList::Append(std::unique_ptr<CUpdateEntry> entry)
{
    const std::string& path = entry->m_strLocalPath;
    m_byPath[path].push_back(m_entries.insert(m_entries.end(), std::move(entry)));
}

UpdateFileList::iterator UpdateFileList::FindFirst(const std::string& localPath)
{
    const auto found = m_byPath.find(localPath);
    return found == m_byPath.end() ? m_entries.end() : found->second.front();
}

void UpdateFileList::Erase(iterator position)
{
    const auto found = m_byPath.find((*position)->m_strLocalPath);
    std::vector<iterator>& same = found->second;
    same.erase(std::find(same.begin(), same.end(), position));
    if (same.empty())
        m_byPath.erase(found);
    m_entries.erase(position);
}

void UpdateFileList::clear() noexcept
{
    m_byPath.clear();
    m_entries.clear();
}
