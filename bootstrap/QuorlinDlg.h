// The bootstrap's window (template 102): one line of text while the update runs on the
// first tick of its timer, then the start of the launcher.
#pragma once

#include <string>

#include "bootstrap/PublishedSet.h"
#include "framework/window/CDialog.h"

class CHTTPDown;

class CQuorlinDlg : public CDialog {
public:
    CQuorlinDlg() noexcept;

protected:
    BOOL OnInitDialog() override;
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

private:
    void OnUpdateTimer();

    // Brings the launcher's files up to the server's version, reporting each failure.
    void UpdateSequence();
    // The sequence once the manifest is settled: the version comparison and the fetches.
    void RefreshLauncherFiles(CHTTPDown& download);
    // Fetches the launcher, the library and the skin, each whatever the others gave.
    // 1 when all three arrived; otherwise 0, after reporting a file that did not arrive
    // (one refused as not the publisher's was reported when it was refused).
    int FetchLauncherFiles(CHTTPDown& download);
    // Fetches one of them beside `target` and puts it in place when it arrived with
    // content and, for a `program`, carries our code signature. 1 when it is in place;
    // 0 otherwise, with `target` as it was. Throws CFileException when `target` cannot
    // be replaced (a running launcher holds it).
    int FetchLauncherFile(CHTTPDown& download, const std::string& address, const char* target, bool program);
    // The installed set is whole (LauncherSetWhole) and, with keys in the build, each
    // file is the one the publisher signed.
    bool SetWholeAndPublished() const;
    // Replaces this process by the launcher, handing on the argument text. Returns only
    // when the launcher was not started, after saying so unless a refusal already said why.
    void StartLauncher();

    std::string m_strUrlLauncher;
    std::string m_strUrlDecoder;
    std::string m_strUrlSkin;
    std::string m_strUrlPatcher;

    PublishedSet m_published;
    // Something from the server was not the publisher's: the player was told, nothing
    // of it was installed, and no launcher starts on this run.
    bool m_bNotPublished = false;
};
