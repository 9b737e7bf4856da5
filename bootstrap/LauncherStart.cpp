#include "bootstrap/LauncherFiles.h"
#include "bootstrap/QuorlinDlg.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWinApp.h"
#include "framework/system/ExecProgram.h"
#include "common/patchinfo/GameFolderNames.h"

void CQuorlinDlg::StartLauncher()
{
    // Data that was not the publisher's was reported when it was refused, and that is the
    // whole story: nothing of it was installed and no launcher starts on this run.
    if (m_bNotPublished)
        return;
    // Both programs come over plain HTTP: the launcher is not started, and so does not
    // load the library, unless each carries our signature and the skin is there too.
    if (SetWholeAndPublished()) {
        // The launcher's command line is its own name, a blank and our whole argument
        // text as it came, even when that is empty.
        const std::string& arguments = AfxGetApp()->m_lpCmdLine;
        ExecProgram(PatchInfo::kLauncherFile, std::string(PatchInfo::kLauncherFile) + " " + arguments);
    }
    // Said even when the update itself went well: without it the player would see the
    // window vanish and nothing start.
    AfxMessageBox("Cannot Execute KVL_Release.exe!");
}
