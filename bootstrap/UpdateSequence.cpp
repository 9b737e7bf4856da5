#include <windows.h>

#include "bootstrap/LauncherFiles.h"
#include "bootstrap/QuorlinDlg.h"
#include "bootstrap/VersionFile.h"
#include "common/http/CHTTPDown.h"
#include "framework/AfxMessageBox.h"

void CQuorlinDlg::UpdateSequence()
{
    // The bootstrap's form of the downloader: no progress, no message pump. It lives for
    // this sequence only, so it is gone before the launcher starts. Its failures are shown
    // by this window, like the sequence's own.
    CHTTPDown download([](const std::string& message) { AfxMessageBox(message); });

    float localVersion = 0.0f;
    ReadVersionFile(kPatcherFile, localVersion);

    if (!download.DownloadFile(m_strUrlPatcher, kServerPatcherFile)) {
        AfxMessageBox("Cannot Download Patcher.dat!");
        return;
    }
    {
        // The server's copy serves this comparison only; it goes on every way out, also
        // when a file error from the downloader ends the sequence.
        struct DeleteOnExit {
            ~DeleteOnExit() { ::DeleteFileA(kServerPatcherFile); }
        } serverCopy;

        float serverVersion = 0.0f;
        ReadVersionFile(kServerPatcherFile, serverVersion);
        // Compared as the floats they were read into, so "1.5" and "1.50" are one version;
        // a version that is not a number differs from every other.
        if (serverVersion != localVersion) {
            // The server's version becomes ours only when the whole set arrived and both
            // programs would be started: otherwise the next start fetches it all again.
            if (FetchLauncherFiles(download) && LauncherProgramsTrusted())
                ::CopyFileA(kServerPatcherFile, kPatcherFile, FALSE);
        }
    }

    // Whatever the versions say, a launcher that is not there has to be fetched.
    if (!LauncherPresent())
        FetchLauncherFiles(download);
}

int CQuorlinDlg::FetchLauncherFiles(CHTTPDown& download)
{
    // All three are asked for even after a failure: the set is replaced as far as it can be.
    int launcher = download.DownloadFile(m_strUrlLauncher, kLauncherFile);
    int decoder = download.DownloadFile(m_strUrlDecoder, kDecoderFile);
    int skin = download.DownloadFile(m_strUrlSkin, kSkinFile);
    if (launcher && decoder && skin)
        return 1;
    AfxMessageBox("Cannot Download ZervaKVL.bin!");
    return 0;
}
