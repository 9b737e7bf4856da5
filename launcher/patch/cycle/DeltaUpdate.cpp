#include "launcher/patch/cycle/DeltaUpdate.h"

#include <windows.h>

#include <ctime>
#include <optional>

#include "common/delta/ApplyDelta.h"
#include "common/delta/DeltaLimits.h"
#include "common/http/DownloadHost.h"
#include "common/log/SupportLog.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/ObjectNames.h"
#include "common/zip/DosDateTime.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "launcher/patch/cycle/WorkJournal.h"

namespace {

// The last-write time an archive's entry would have given the file: the update list's
// time is the entry's DOS fields read as UTC, and unpacking sets those fields as the
// machine's local time. Nothing outside the DOS range.
std::optional<CTime> UnpackedTime(std::int64_t listedTime)
{
    const __time64_t seconds = listedTime;
    std::tm fields{};
    if (::_gmtime64_s(&fields, &seconds) != 0 || fields.tm_year < 80 || fields.tm_year > 80 + 127)
        return std::nullopt;
    const std::uint32_t dos = static_cast<std::uint32_t>(fields.tm_year - 80) << 25 |
                              static_cast<std::uint32_t>(fields.tm_mon + 1) << 21 |
                              static_cast<std::uint32_t>(fields.tm_mday) << 16 |
                              static_cast<std::uint32_t>(fields.tm_hour) << 11 |
                              static_cast<std::uint32_t>(fields.tm_min) << 5 | static_cast<std::uint32_t>(fields.tm_sec / 2);
    return DosDateTimeToTime(dos);
}

std::optional<std::uint64_t> LocalFileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

const char* OutcomeText(DeltaOutcome outcome)
{
    switch (outcome) {
    case DeltaOutcome::written:
        return "written";
    case DeltaOutcome::unusable:
        return "it does not make the listed file";
    case DeltaOutcome::noRoom:
        return "not enough memory or disk";
    case DeltaOutcome::fileError:
        return "a file could not be read or written";
    case DeltaOutcome::stopped:
        return "stopped";
    }
    return "";
}

} // namespace

void DeltaUpdate::BeginPass()
{
    m_targets.clear();
    const PatchManifest* manifest = m_fetch.Tree().Manifest();
    if (!manifest)
        return;
    for (const auto& [name, record] : manifest->Records())
        if (const auto to = DeltaTarget(name))
            m_targets.insert(*to);
}

DeltaUpdate::Tried DeltaUpdate::Try(const CUpdateEntry& entry, const std::string& fileName, PassBytes bytes)
{
    Tried tried;
    const PublishedTree& tree = m_fetch.Tree();
    const ManifestRecord* wanted = tree.Find(fileName);
    if (entry.m_bLocalAbsent || !wanted || m_targets.count(wanted->digest) == 0)
        return tried;
    const std::string& localPath = entry.m_strLocalPath;
    const auto localSize = LocalFileSize(localPath);
    const auto written = UnpackedTime(entry.m_nListedTime);
    if (!localSize || !written || !Delta::WithinLimits(*localSize, wanted->size))
        return tried;

    const auto hashed = m_hasher.Hash(localPath, [&](std::uint64_t done) {
        m_view.SetFileProgress(*localSize > 0 ? static_cast<int>(done * 100 / *localSize) : 100);
        return m_host.KeepGoing();
    });
    m_view.SetFileProgress(0);
    if (hashed.status == PacedHasher::Status::stopped) {
        tried.used = Used::quitting;
        return tried;
    }
    if (hashed.status != PacedHasher::Status::hashed)
        return tried;
    const std::string deltaName = DeltaObjectName(hashed.digest, wanted->digest);
    const ManifestRecord* delta = tree.Find(deltaName);
    // A delta no smaller than the archive saves nothing.
    if (!delta || delta->size == 0 || delta->size >= entry.m_nDownloadSize)
        return tried;
    const auto deltaSize = static_cast<std::uint32_t>(delta->size);

    // The delta stands in for the archive in the pass's figures.
    bytes.total = bytes.total - entry.m_nDownloadSize + deltaSize;
    const auto notUsed = [&](const std::string& why, std::uint32_t fetched) {
        SupportLog::Write("delta for " + localPath + " not used: " + why);
        bytes.total += entry.m_nDownloadSize - deltaSize + fetched;
        bytes.done += fetched;
        m_view.SetFileProgress(0);
        return tried;
    };
    const std::string deltaPath = localPath + PatchInfo::kDeltaEnding;
    m_journal.RecordDeltaFiles(localPath);
    switch (m_fetch.FetchObject(deltaName, deltaPath, deltaSize, &m_journal)) {
    case PublishedFetch::Delivered::stored:
        break;
    case PublishedFetch::Delivered::quitting:
        tried.used = Used::quitting;
        return tried;
    case PublishedFetch::Delivered::mismatched:
        return notUsed("it is not what the manifest lists", deltaSize);
    case PublishedFetch::Delivered::missing:
        return notUsed("the server has none", 0);
    case PublishedFetch::Delivered::empty:
    case PublishedFetch::Delivered::failed:
    case PublishedFetch::Delivered::refused:
        return notUsed("its download failed", 0);
    }

    // Applying a large delta takes long: the panel shows where the download ended first.
    m_view.ShowNow();
    const DeltaResult result{localPath, wanted->size, wanted->digest, *written};
    const DeltaOutcome applied = ApplyDelta(deltaPath, result, [this] { return m_host.KeepGoing(); });
    tried.workingFilesGone = DeleteFileAnyway(deltaPath);
    if (applied == DeltaOutcome::stopped) {
        tried.used = Used::quitting;
        return tried;
    }
    if (applied != DeltaOutcome::written)
        return notUsed(OutcomeText(applied), deltaSize);
    bytes.done += deltaSize;
    SupportLog::Write("delta applied to " + localPath);
    tried.used = Used::placed;
    return tried;
}
