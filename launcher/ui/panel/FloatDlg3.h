// The floating control panel: a borderless popup owned by the main window, glued below
// its top-left corner. It carries the buttons, the two progress bars, the status line and
// the percent figure; the patch code drives it only through the display operations.
#pragma once

#include <string>

#include "framework/window/CDialog.h"
#include "framework/window/CFont.h"
#include "launcher/res/resource.h"
#include "launcher/ui/controls/CProgressCtrlX.h"
#include "launcher/ui/controls/CTransparentStatic2.h"
#include "launcher/ui/controls/ImageButton.h"
#include "launcher/ui/options/CZervaKVLOptionDlg.h"
#include "launcher/ui/settings/PrivateProfile.h"

// What the panel needs of its owner, the main window.
class PanelOwner {
public:
    virtual void StartGame() = 0;
    virtual void RestartPatchCycle() = 0;
    // The patch-complete flag: the last cycle ended with the game folder checked.
    virtual bool IsReady() const = 0;
    // No cycle runs: the last one completed, or stopped not ready, asking for File Check.
    virtual bool TakesRecheck() const = 0;
    // The main window's close handling: quit the launcher.
    virtual void CloseLauncher() = 0;

protected:
    ~PanelOwner() = default;
};

class FloatDlg3 : public CDialog {
public:
    FloatDlg3() : CDialog(IDD_PANEL) {}

    // Creates the (hidden) panel owned by `ownerWindow`.
    BOOL CreatePanel(CWnd* ownerWindow, PanelOwner& owner);
    // One-time set-up after creation: bitmaps, fonts, colours, places.
    void InitPanel();
    // Follows the main window to its new top-left corner (x, y), in screen coordinates.
    void FollowOwner(int x, int y);

    // The display operations. Each changes the screen only when what it shows changes:
    // the downloads call them after every read, mostly with what is already there.
    void SetStatusText(const std::string& text);
    void SetPercentText(const std::string& text);
    // The transfer line under the bars, right of their caption.
    void SetRateText(const std::string& text);
    void ShowPercent(bool show);
    void SetFileProgress(int percent);
    void SetTotalProgress(int percent);
    void EnableCommands(bool enable);
    // The Start button alone, which a re-check disables.
    void EnableStart(bool enable);

    // Shows the options window when it is hidden, hides it when it is shown.
    void ToggleOptions();
    // The Option command: toggles the options window once a cycle has completed.
    void OnOption();
    CZervaKVLOptionDlg& OptionsWindow() noexcept { return m_dlgOption; }

protected:
    BOOL OnCommand(UINT id, UINT notifyCode) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    static void SetLabel(CTransparentStatic2& label, std::string& shown, const std::string& text);
    static void SetBar(CProgressCtrlX& bar, int& shown, int percent);

    PanelOwner* m_owner = nullptr;
    ImageButton m_btnStart;
    ImageButton m_btnFileCheck;
    ImageButton m_btnOption;
    CProgressCtrlX m_barFile;
    CProgressCtrlX m_barTotal;
    CTransparentStatic2 m_labelPercent;
    CFont m_fontPercent;
    CTransparentStatic2 m_labelStatus;
    CTransparentStatic2 m_labelRate;
    CZervaKVLOptionDlg m_dlgOption{MainOptionFile()};
    SIZE m_size{};
    // What the labels and bars show; the bars start at the control's 0.
    std::string m_strStatus;
    std::string m_strPercent;
    std::string m_strRate;
    int m_nFileBar = 0;
    int m_nTotalBar = 0;
};
