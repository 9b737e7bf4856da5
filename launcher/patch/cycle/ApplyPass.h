// The download-and-apply pass of the patch cycle's finishing step: every listed file is
// fetched as an archive beside it, unpacked in place and the archive removed. The cycle
// then decides what the pass's end means for the fetched information files.
//
// Several archives are in flight at once (DownloadsInFlightCount(), on lanes of their
// own), and each is unpacked as soon as it is whole while the others go on arriving. The
// status line names the file being unpacked or, while none is, the oldest in flight,
// whose bytes the file bar shows; the total bar counts every byte that arrived. One
// download that fails ends the pass: the others are stopped first, and only the parts
// that can be continued stay, with their notes.
//
// No game file is lost on the way. A listed file stays as it is until its archive has
// arrived whole and its entry has been read to its end with a matching CRC (the unpacking
// writes beside it first). Windows only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/http/CHTTPDown.h"
#include "common/http/DownloadHost.h"
#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/DeltaUpdate.h"
#include "launcher/patch/cycle/PassRateLine.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "launcher/patch/fetchlist/UpdateFileList.h"
#include "launcher/patch/unpack/UnpackHost.h"

class DownloadHost;
class DownloadLanes;
class PatchView;
class WorkJournal;

class ApplyPass {
public:
    ApplyPass(PatchView& view, PublishedFetch& fetch, WorkJournal& journal, DownloadHost& host) noexcept
        : m_view(view), m_fetch(fetch), m_journal(journal), m_host(host), m_rateLine(view)
    {
    }
    ApplyPass(const ApplyPass&) = delete;
    ApplyPass& operator=(const ApplyPass&) = delete;

    // The status line when a file of the pass could not be put in place.
    static constexpr char kIncomplete[] = "Download incomplete. Press File Check to try again.";

    struct Outcome {
        // A download failed or was not the publisher's: the pass stopped there, said so,
        // and removed its working files; nothing of it is to be applied.
        bool stopped = false;
        bool quitting = false;
        // A file could not be put in place.
        bool incomplete = false;
        // Every working file the pass made is known to be gone again.
        bool workingFilesGone = true;
    };

    // Fetches and unpacks every entry of `files`, whose archives weigh `totalBytes`.
    // Framework file errors (CFileException) and ZIP reader errors pass through.
    Outcome Run(UpdateFileList& files, std::uint32_t totalBytes);

    // The bars while an archive arrives: `fileBytes` of its `expectedSize`.
    void ShowProgress(std::uint32_t fileBytes, std::uint32_t expectedSize);

private:
    // What the pass needs of one listed file, copied when its download starts: a quit
    // during a download empties the list that holds the entry.
    struct Job {
        std::string localPath;
        std::string fileAddress;
        std::string archivePath;
        std::uint32_t downloadSize = 0;
        std::uint32_t fileSize = 0;
        TargetSeen seen = TargetSeen::unknown;
        const ManifestRecord* published = nullptr;
        PublishedFetch::Delivered delivered = PublishedFetch::Delivered::failed;
        std::uint32_t arrived = 0;  // bytes of its archive that arrived so far
    };

    // Fetches a listed file's archive with `down`, continuing the part an earlier attempt left.
    PublishedFetch::Delivered FetchArchive(CHTTPDown& down, const std::string& address,
                                           const std::string& archivePath, std::uint32_t downloadSize);
    // Starts the listed files' downloads while a lane is free. A file the manifest does not
    // name needs none: its job ends at once, and its key is returned; so does a quit. A
    // file that a delta brought to its new content needs no download either.
    std::optional<std::size_t> StartDownloads(UpdateFileList& files, DownloadLanes& lanes, Outcome& outcome);
    // Tries the delta of the listed `entry`; true when it put the file in place.
    bool PlacedByDelta(const CUpdateEntry& entry, Job& job, Outcome& outcome);
    // What a job's end means: false when the pass ends there (`outcome` says how).
    bool Finish(std::size_t key, DownloadLanes& lanes, Outcome& outcome);
    // The bars and the status line after a read of any download in flight.
    void OnArrived(std::size_t key, std::uint64_t bytes);
    void ShowInFlight();
    void ShowStatus(const std::string& path);
    std::uint64_t ArrivedInFlight() const;

    // The cycle's host for the pass's own work between the downloads' steps (an unpack,
    // a delta): asked whether to go on, it serves the window and then lets the downloads
    // in flight take their steps.
    class ServingHost final : public DownloadHost {
    public:
        explicit ServingHost(DownloadHost& host) noexcept : m_host(host) {}
        void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override
        {
            m_host.OnBytesArrived(fileBytes, expectedSize);
        }
        bool KeepGoing() override;
        // The downloads in flight, while a pass runs.
        DownloadLanes* lanes = nullptr;

    private:
        DownloadHost& m_host;
    };

    // What the unpacking of an entry sees of the pass: its own progress on the file bar,
    // and the serving host, whose pump keeps the window answering and sees a quit.
    class UnpackProgress final : public UnpackHost {
    public:
        UnpackProgress(PatchView& view, DownloadHost& host) noexcept : m_view(view), m_host(host) {}
        void OnUnpacked(std::uint64_t written, std::uint64_t size) override;
        bool KeepGoing() override;

    private:
        PatchView& m_view;
        DownloadHost& m_host;
    };

    // Everything one pass notes, begun afresh as a whole.
    struct State {
        UpdateFileList::iterator m_itCurrent{};
        std::uint32_t m_nDoneBytes = 0;
        std::uint32_t m_nTotalBytes = 0;
        // A file of this pass is in place: a refusal can no longer say that nothing changed.
        bool m_bPlacedAny = false;
        std::map<std::size_t, Job> m_jobs;  // begun and not yet finished, by key
        std::size_t m_nNextKey = 0;
        std::string m_strStatus;            // what the status line shows
        bool m_bBusy = false;  // the status line and the file bar are an unpack's or a delta's
    };

    // What a refusal says of the files this pass already put in place.
    PlacedBefore Placed() const noexcept;

    PatchView& m_view;
    PublishedFetch& m_fetch;
    WorkJournal& m_journal;
    DownloadHost& m_host;
    ServingHost m_servingHost{m_host};
    UnpackProgress m_unpackProgress{m_view, m_servingHost};
    DeltaUpdate m_delta{m_view, m_fetch, m_journal, m_servingHost};
    State m_state;
    DownloadLanes* m_pLanes = nullptr;  // while a pass runs
    PassRateLine m_rateLine;
};
