#include <windows.h>

#include "bootstrap/LauncherFiles.h"
#include "bootstrap/QuorlinDlg.h"
#include "common/patchinfo/PatcherVersionFile.h"
#include "common/config/PatchConfig.h"
#include "common/http/CHTTPDown.h"
#include "common/http/VerifyCodeSignature.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/system/FileReplace.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {

// A working file of this sequence; it goes on every way out, also when a file error
// from the downloader or from the replacement ends the sequence.
class WorkingFile {
public:
    explicit WorkingFile(std::string path) : m_path(std::move(path)) { DeleteFileAnyway(m_path); }
    ~WorkingFile() { DeleteFileAnyway(m_path); }
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    const std::string& Path() const noexcept { return m_path; }

private:
    std::string m_path;
};

} // namespace

void CQuorlinDlg::UpdateSequence()
{
    // A run that was ended part-way leaves its working files; none of them is read as
    // this run's.
    RemoveLeftoverWorkingFiles();
    PublishedSet::RemoveWorkingFiles();

    // The bootstrap's form of the downloader: no progress, no message pump (its waits
    // still answer what is sent to this window, and repaint it). It lives for
    // this sequence only, so it is gone before the launcher starts. Its failures are shown
    // by this window, like the sequence's own.
    CHTTPDown download([](const std::string& message) { AfxMessageBox(message); });

    // Before anything of the server's is used: with keys in the build, what the publisher
    // signed decides what may be installed.
    switch (m_published.Fetch(download, BuiltInPatchConfig())) {
    case PublishedSet::Fetched::publishers:
        break;
    case PublishedSet::Fetched::unreachable:
        AfxMessageBox("Cannot Download Patcher.dat!");
        return;
    case PublishedSet::Fetched::refused:
        m_bNotPublished = true;
        return;
    case PublishedSet::Fetched::withheld:
        // Nothing of the server's is used; an installed set that its own manifest vouches
        // for still starts, and the launcher tells the player why nothing was updated.
        if (!SetWholeAndPublished()) {
            AfxMessageBox(m_published.WithheldReason());
            m_bNotPublished = true;
        }
        return;
    }
    RefreshLauncherFiles(download);
    // The manifest is kept only beside a set that matches it.
    m_published.Settle(!m_bNotPublished && SetWholeAndPublished());
}

void CQuorlinDlg::RefreshLauncherFiles(CHTTPDown& download)
{
    float localVersion = 0.0f;
    ReadVersionFile(PatchInfo::kPatcherFile, localVersion);

    const WorkingFile serverCopy(PatchInfo::kServerPatcherFile);
    // An answer with nothing in it stores no file, and that is no version file.
    if (m_published.Download(download, PatchInfo::kPatcherFile, m_strUrlPatcher, serverCopy.Path()) !=
        CHTTPDown::Result::stored) {
        AfxMessageBox("Cannot Download Patcher.dat!");
        return;
    }

    if (!m_published.Matches(PatchInfo::kPatcherFile, serverCopy.Path(), true)) {
        m_bNotPublished = true;
        return;
    }

    float serverVersion = 0.0f;
    ReadVersionFile(serverCopy.Path(), serverVersion);
    // Compared as the floats they were read into, so "1.5" and "1.50" are one version;
    // a version that is not a number differs from every other.
    if (serverVersion != localVersion) {
        // The server's version becomes ours only when the whole set arrived and was put
        // in place: otherwise the next start fetches it all again.
        if (FetchLauncherFiles(download))
            ::CopyFileA(serverCopy.Path().c_str(), PatchInfo::kPatcherFile, FALSE);
    }

    // Whatever the versions say, a set that lacks a file, or whose programs are not
    // ours, is fetched: left as it is, nothing would ever start again.
    if (!m_bNotPublished && !SetWholeAndPublished())
        FetchLauncherFiles(download);
}

bool CQuorlinDlg::SetWholeAndPublished() const
{
    return LauncherSetWhole() && m_published.Matches(PatchInfo::kLauncherFile, PatchInfo::kLauncherFile, false) &&
           m_published.Matches(PatchInfo::kDecoderFile, PatchInfo::kDecoderFile, false) && m_published.Matches(PatchInfo::kSkinFile, PatchInfo::kSkinFile, false);
}

int CQuorlinDlg::FetchLauncherFiles(CHTTPDown& download)
{
    // All three are asked for even after a failure: the set is replaced as far as it can be.
    // A file refused as not the publisher's was reported as that when it was refused; the
    // failed download is reported only for a file that did not arrive or is not ours.
    bool missing = false;
    const auto fetch = [&](const std::string& address, const char* target, bool program) {
        const bool refusedBefore = m_bNotPublished;
        const int placed = FetchLauncherFile(download, address, target, program);
        missing = missing || (!placed && m_bNotPublished == refusedBefore);
        return placed;
    };
    const int launcher = fetch(m_strUrlLauncher, PatchInfo::kLauncherFile, true);
    const int decoder = fetch(m_strUrlDecoder, PatchInfo::kDecoderFile, true);
    const int skin = fetch(m_strUrlSkin, PatchInfo::kSkinFile, false);
    if (launcher && decoder && skin)
        return 1;
    if (missing)
        AfxMessageBox("Cannot Download ZervaKVL.bin!");
    return 0;
}

int CQuorlinDlg::FetchLauncherFile(CHTTPDown& download, const std::string& address, const char* target,
                                   bool program)
{
    // Fetched beside the installed file and checked there: a download that is cut,
    // empty, or a program that is not ours never takes the good copy's place.
    const WorkingFile fetched(std::string(target) + PatchInfo::kFetchedEnding);
    if (m_published.Download(download, target, address, fetched.Path()) != CHTTPDown::Result::stored)
        return 0;
    if (!m_published.Matches(target, fetched.Path(), true)) {
        m_bNotPublished = true;
        return 0;
    }
    if (program && !VerifyCodeSignature(fetched.Path()))
        return 0;
    // A file that a running launcher holds cannot be replaced: the file error ends the
    // sequence, and the installed file stays as it was.
    ReplaceFileWith(fetched.Path(), target);
    return 1;
}
