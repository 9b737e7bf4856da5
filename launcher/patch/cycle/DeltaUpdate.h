// A changed file brought to its new content by a delta instead of its whole archive,
// when the publisher's manifest lists a delta from exactly what the player holds. The
// local file is hashed first (in pieces, the window answering); the delta is fetched
// beside it, checked against the manifest, applied beside it again (ApplyDelta) and the
// result checked and moved into place as an unpacked archive is. Anything short of that
// (no delta listed for this content, the delta missing, damaged or making another file,
// not enough memory) leaves the file as it was and the pass fetches the archive, with no
// word to the player: the delta only ever saves bytes. Windows only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "common/signed/Sha256Digest.h"
#include "launcher/patch/cycle/PacedHash.h"
#include "launcher/patch/fetchlist/CUpdateEntry.h"

class DownloadHost;
class PatchView;
class PublishedFetch;
class WorkJournal;

class DeltaUpdate {
public:
    DeltaUpdate(PatchView& view, PublishedFetch& fetch, WorkJournal& journal, DownloadHost& host) noexcept
        : m_view(view), m_fetch(fetch), m_journal(journal), m_host(host)
    {
    }
    DeltaUpdate(const DeltaUpdate&) = delete;
    DeltaUpdate& operator=(const DeltaUpdate&) = delete;

    // Notes which contents of the manifest held have a delta to them: a file whose new
    // content has none is not hashed for nothing.
    void BeginPass();

    // The pass's byte counts, which the delta's fetch reports against and corrects: its
    // archive's bytes are taken out of the total while the delta stands in for it, and
    // what was fetched of a delta that was then not used stays counted.
    struct PassBytes {
        std::uint32_t& done;
        std::uint32_t& total;
    };
    enum class Used { placed, notUsed, quitting };
    struct Tried {
        Used used = Used::notUsed;
        // Every working file of the attempt is gone.
        bool workingFilesGone = true;
    };
    // Tries the delta for the listed `entry`, the tree's `fileName`.
    Tried Try(const CUpdateEntry& entry, const std::string& fileName, PassBytes bytes);

private:
    PatchView& m_view;
    PublishedFetch& m_fetch;
    WorkJournal& m_journal;
    DownloadHost& m_host;
    PacedHasher m_hasher;
    std::set<Sha256Digest> m_targets;  // contents some delta of the manifest makes
};
