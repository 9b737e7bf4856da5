#include "launcher/patch/cycle/ContentCheck.h"

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/EntryLine.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/SectionMarker.h"
#include "launcher/patch/progress/DownloadProgress.h"

namespace {

// The names of this many unreadable files are given; the rest are counted.
constexpr std::size_t kNamesShown = 10;

std::uint64_t ListedBytes(const std::string& listPath)
{
    CStdioFile list;
    if (!InfoLineReader::Open(list, listPath))
        return 0;
    std::uint64_t total = 0;
    bool inAllFiles = false;
    std::string line;
    while (InfoLineReader::ReadLine(list, line)) {
        if (!inAllFiles) {
            inAllFiles = HasAllFilesMarker(line);
            continue;
        }
        if (const auto entry = SplitEntryLine(line))
            total += entry->fileSize;
    }
    return total;
}

} // namespace

void ContentCheck::Begin(const std::string& listPath)
{
    m_bActive = true;
    m_nTotal = ListedBytes(listPath);
    m_nDone = 0;
    m_nShownPercent = -1;
    m_unreadable.clear();
    m_view.SetStatusText(kStatus);
}

ContentCheck::Verdict ContentCheck::Compare(const std::string& path, const ManifestRecord& listed,
                                            std::optional<Sha256Digest>& digest)
{
    digest.reset();
    const std::uint64_t before = m_nDone;
    const auto showProgress = [&](std::uint64_t fileBytes) {
        m_view.SetFileProgress(PercentOf(fileBytes, listed.size));
        const int percent = PercentOf(before + fileBytes, m_nTotal);
        m_view.SetTotalProgress(percent);
        if (percent != m_nShownPercent) {
            m_nShownPercent = percent;
            m_view.SetPercentText(FormatPercentText(percent));
        }
    };
    const PacedHasher::Result hashed = m_hasher.Hash(path, [&](std::uint64_t fileBytes) {
        showProgress(fileBytes);
        return m_view.PumpWaitingMessages();
    });
    m_nDone = before + listed.size;
    showProgress(listed.size);
    switch (hashed.status) {
    case PacedHasher::Status::stopped:
        return Verdict::stopped;
    case PacedHasher::Status::unreadable:
        m_unreadable.push_back(path);
        return Verdict::unreadable;
    case PacedHasher::Status::hashed:
        break;
    }
    digest = hashed.digest;
    return hashed.digest == listed.digest ? Verdict::same : Verdict::differs;
}

std::optional<std::string> ContentCheck::UnreadableReport() const
{
    if (m_unreadable.empty())
        return std::nullopt;
    std::string text = "These files could not be read, so File Check could not check them:";
    for (std::size_t i = 0; i < m_unreadable.size() && i < kNamesShown; ++i)
        text += "\n" + m_unreadable[i];
    if (m_unreadable.size() > kNamesShown)
        text += "\nand " + std::to_string(m_unreadable.size() - kNamesShown) + " more.";
    return text;
}
