#include "bootstrap/LauncherFiles.h"
#include "bootstrap/QuorlinDlg.h"
#include "framework/AfxMessageBox.h"
#include "framework/CWinApp.h"
#include "framework/ExecProgram.h"

void CQuorlinDlg::StartLauncher()
{
    // Fetched over plain HTTP: neither program runs in this process tree unless it
    // carries our signature.
    if (LauncherProgramsTrusted()) {
        // The launcher's command line is its own name, a blank and our whole argument
        // text as it came, even when that is empty.
        const std::string& arguments = AfxGetApp()->m_lpCmdLine;
        ExecProgram(kLauncherFile, std::string(kLauncherFile) + " " + arguments);
    }
    // The player would otherwise see the window vanish and nothing start.
    AfxMessageBox("Cannot Execute KVL_Release.exe!");
}
