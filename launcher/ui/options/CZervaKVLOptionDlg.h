// The options window: the game's language, time zone and window mode. A small captioned
// window owned by the main window, created hidden with the panel and shown or hidden with
// the panel's Option button. It has no apply step: every choice goes to the settings file
// the moment it is made, and OK, Cancel and the close box only hide the window.
#pragma once

#include "framework/window/CComboBox.h"
#include "framework/window/CDialog.h"
#include "launcher/ui/settings/ProfileStore.h"

class CZervaKVLOptionDlg : public CDialog {
public:
    // Choices are written to `settings`, which must outlive the window.
    explicit CZervaKVLOptionDlg(ProfileStore& settings);

    // Called once, right after creation, with the values read at start-up. Marks the
    // window mode, hides the movie row for good, and normalises the file: `LocalID`
    // becomes 9 and a `LocalTime` outside 1 to 5 becomes 1 (with `TimeOffset` 0).
    void InitValues(int localId, int localTime, int windowed, int supportMovie);

    // Set while the window is shown through the panel's Option button.
    bool IsShown() const noexcept { return m_bShown != 0; }
    void ShowOptions();
    // The close handling of OK, Cancel and the close box: the flag is cleared and the
    // window hidden; nothing is written or undone.
    void CloseOptions();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { CloseOptions(); }
    void OnCancel() override { CloseOptions(); }
    BOOL OnCommand(UINT id, UINT notifyCode) override;
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

private:
    void OnLanguageChanged();
    void OnStandardTimeChanged();
    void OnWindowModeClicked(bool windowOn);

    ProfileStore& m_settings;
    CComboBox m_cmbLanguage;
    CComboBox m_cmbStandardTime;
    // What the file holds, as last read or written; never read from the file again.
    int windowed = 0;
    int supportMovie = 0;
    int localId = 0;
    int localTime = 0;
    unsigned char m_bShown = 0;
};
