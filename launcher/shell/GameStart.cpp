#include "framework/AfxMessageBox.h"
#include "launcher/shell/ZervaKVLDlg.h"

void CZervaKVLDlg::StartGame()
{
    if (!m_bReady) {
        AfxMessageBox("You Can Start Game After Download Complete!");
        return;
    }
}
