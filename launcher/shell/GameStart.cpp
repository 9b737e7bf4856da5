#include <windows.h>

#include <string>

#include "common/http/VerifyCodeSignature.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWinApp.h"
#include "framework/system/ExecProgram.h"
#include "framework/system/FileReplace.h"
#include "launcher/shell/ZervaKVLDlg.h"

namespace {

// The patch notes that the game writes afresh at every start: "data\string\" and five
// Korean characters, ".txt". The name is given in the Korean code page (949) and turned
// into UTF-16 from there, so the file is found whatever the player's ANSI code page is.
const char kPatchNotesCp949[] = "data\\string\\\xC6\xD0\xC4\xA1\xC0\xFC\xC7\xCA\xB5\xB6.txt";

void DeleteCodePage949File(const char* name)
{
    wchar_t wide[MAX_PATH] = {};
    if (::MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, name, -1, wide, MAX_PATH) > 0)
        ::DeleteFileW(wide);
}

} // namespace

void CZervaKVLDlg::StartGame()
{
    if (!m_cycle.IsReady()) {
        AfxMessageBox("You Can Start Game After Download Complete!");
        return;
    }
    // Files the game recreates; whether they were there does not matter.
    DeleteCodePage949File(kPatchNotesCp949);
    DeleteFileAnyway("ServerCount.ini");
    DeleteFileAnyway("Interface\\img\\main\\loading\\loading_champ.pjx");

    // A game program that does not carry our signature is not started, silently: the
    // launcher stays ready, as after any failed start.
    if (!VerifyCodeSignature("KVL_Release.exe"))
        return;
    std::string commandLine = "KVL_Release.exe";
    const std::string& tail = AfxGetApp() ? AfxGetApp()->m_lpCmdLine : std::string();
    if (!tail.empty())
        commandLine += " " + tail;
    // Ends this process when the game's exists; returns only when it could not be made.
    ExecProgram("KVL_Release.exe", commandLine);
}
