// File Check by content: when the player asks for a new check and the tree's manifest is
// held, every listed file that passes the size-and-time comparison is also hashed and held
// against the SHA-256 that the manifest lists for it, so that a file damaged under its
// listed size and time is fetched again. The start-up check stays size and time.
//
// The hashing shows on the panel: "Checking files..." on the status line, the share of
// the listed bytes hashed on the total bar, the current file's share on the file bar. A
// file the system will not let us read is not counted as damaged (fetching it again would
// fail the same way): it is noted, and the player is told its name at the end. Windows only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "launcher/patch/cycle/PacedHash.h"
#include "launcher/patch/cycle/PatchView.h"

class ContentCheck {
public:
    static constexpr char kStatus[] = "Checking files...";

    explicit ContentCheck(PatchView& view) : m_view(view) {}

    // Starts the check of the files that the update list at `listPath` names in its
    // "[ALLFILES]" section, whose sizes make the total bar's whole.
    void Begin(const std::string& listPath);
    // The cycle is over, or was never one that checks content.
    void End() noexcept { m_bActive = false; }
    bool Active() const noexcept { return m_bActive; }

    enum class Verdict { same, differs, unreadable, stopped };
    // Hashes the local file `path` and holds it against `listed`. `digest` receives the
    // local file's SHA-256 when it was hashed (differs or same).
    Verdict Compare(const std::string& path, const ManifestRecord& listed, std::optional<Sha256Digest>& digest);

    // What the player is told at the end about the files that could not be read; nothing
    // when every file was read.
    std::optional<std::string> UnreadableReport() const;

private:
    PatchView& m_view;
    PacedHasher m_hasher;
    bool m_bActive = false;
    std::uint64_t m_nTotal = 0;  // listed bytes of the check
    std::uint64_t m_nDone = 0;   // listed bytes of the files compared so far
    int m_nShownPercent = -1;
    std::vector<std::string> m_unreadable;
};
