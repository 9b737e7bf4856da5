// The download-and-apply pass of the patch cycle's finishing step: every listed file is
// fetched as an archive beside it, unpacked in place and the archive removed. The cycle
// then decides what the pass's end means for the fetched information files.
//
// No game file is lost on the way. A listed file stays as it is until its archive has
// arrived whole and its entry has been read to its end with a matching CRC (the unpacking
// writes beside it first). Windows only.
#pragma once

#include <cstdint>
#include <string>

#include "common/http/CHTTPDown.h"
#include "common/signed/PublishedNames.h"
#include "launcher/patch/cycle/DeltaUpdate.h"
#include "launcher/patch/cycle/PassRateLine.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "launcher/patch/fetchlist/UpdateFileList.h"
#include "launcher/patch/unpack/UnpackHost.h"

class DownloadHost;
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
    // Fetches a listed file's archive, continuing the part an earlier attempt left.
    PublishedFetch::Delivered FetchArchive(const std::string& address, const std::string& archivePath,
                                           std::uint32_t downloadSize);

    // What the unpacking of an entry sees of the pass: its own progress on the file bar,
    // and the downloader's host, whose pump keeps the window answering and sees a quit.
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
    };

    // Counts `bytes` as done and moves on to the next file; false when the application
    // is quitting.
    bool NextFile(std::uint32_t bytes);

    // What a refusal says of the files this pass already put in place.
    PlacedBefore Placed() const noexcept;

    PatchView& m_view;
    PublishedFetch& m_fetch;
    WorkJournal& m_journal;
    DownloadHost& m_host;
    UnpackProgress m_unpackProgress{m_view, m_host};
    DeltaUpdate m_delta{m_view, m_fetch, m_journal, m_host};
    State m_state;
    PassRateLine m_rateLine;
};
