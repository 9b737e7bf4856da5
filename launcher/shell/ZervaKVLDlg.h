// The launcher's main window: a borderless skinned popup that owns the patch cycle (and
// with it the whole patch-cycle state), the floating panel and the close button. One second after
// it opens, a one-shot timer runs the patch cycle on this thread, step by step, with the
// window's messages dispatched between steps.
#pragma once

#include <string>

#include "framework/window/CDialog.h"
#include "framework/window/Pace.h"
#include "launcher/patch/cycle/PatchCycle.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/shell/PacedPanel.h"
#include "launcher/shell/PumpInterval.h"
#include "launcher/ui/controls/ImageButton.h"
#include "launcher/ui/panel/FloatDlg3.h"

class CZervaKVLDlg : public CDialog, private PatchView, private PanelOwner {
public:
    CZervaKVLDlg();
    ~CZervaKVLDlg() override;

    // Dispatches every waiting message; false once the application is quitting, and on
    // every later call.
    bool PumpWaitingMessages() override;

    // The re-check driver of the panel's File Check button.
    void RestartPatchCycle() override;

    // Starts the game when the last cycle finished; otherwise tells the player to wait.
    void StartGame() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT notifyCode) override;
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

private:
    static constexpr UINT_PTR kStartTimer = 0;
    // Posted on activation: the owned windows go back above the window once the platform
    // has finished activating it and has given the focus to one of its controls.
    static constexpr UINT kRaiseOwnedMessage = WM_APP + 1;

    void InitChildWindows();
    // Runs steps until the machine stops or the application quits.
    void RunCycle();
    void Quit();

    bool OnTimer(UINT_PTR id);
    bool OnSysCommand(WPARAM command);
    bool OnMouseMove(WPARAM keys);
    void OnActivate(WPARAM state);
    void KeepOwnedWindowsAbove();
    void OnWindowPosChanged(const WINDOWPOS& pos);
    void ReshowOptions();
    bool OnPaint();

    // PatchView: the panel's display operations. The bars and the texts go at the
    // display's pace; whatever else is shown first brings them up to date.
    void SetStatusText(const std::string& text) override { m_paced.SetStatusText(text); }
    void SetPercentText(const std::string& text) override { m_paced.SetPercentText(text); }
    void SetFileProgress(int percent) override { m_paced.SetFileProgress(percent); }
    void SetTotalProgress(int percent) override { m_paced.SetTotalProgress(percent); }
    // Twice a second at most: it goes to the screen at once.
    void SetRateText(const std::string& text) override { m_wndPanel.SetRateText(text); }
    void ShowPercent(bool show) override
    {
        m_paced.Flush();
        m_wndPanel.ShowPercent(show);
    }
    void ShowNow() override;
    void EnableCommands(bool enable) override
    {
        m_paced.Flush();
        m_wndPanel.EnableCommands(enable);
    }
    void OfferRecheck() override
    {
        m_paced.Flush();
        m_wndPanel.EnableCommands(true);
        m_wndPanel.EnableStart(false);
    }
    void ShowMessage(const std::string& text) override;

    // What the pacer shows on: the panel itself.
    class PanelScreen final : public PanelDisplay {
    public:
        explicit PanelScreen(FloatDlg3& panel) noexcept : m_panel(panel) {}
        void SetStatusText(const std::string& text) override { m_panel.SetStatusText(text); }
        void SetPercentText(const std::string& text) override { m_panel.SetPercentText(text); }
        void SetFileProgress(int percent) override { m_panel.SetFileProgress(percent); }
        void SetTotalProgress(int percent) override { m_panel.SetTotalProgress(percent); }

    private:
        FloatDlg3& m_panel;
    };

    // PanelOwner. File Check also acts after a cycle that stopped not ready, whose status
    // line asks for it; the options window opens only over a checked game folder.
    bool IsReady() const override { return m_cycle.IsReady(); }
    bool TakesRecheck() const override { return m_cycle.IsReady() || m_cycle.AwaitsRetry(); }
    void CloseLauncher() override { Quit(); }

    HICON m_hIcon;
    ImageButton m_btnStart;
    ImageButton m_btnClose;
    FloatDlg3 m_wndPanel;
    PanelScreen m_panelScreen{m_wndPanel};
    PacedPanel m_paced{m_panelScreen};
    PatchCycle m_cycle{static_cast<PatchView&>(*this)};
    bool m_bQuitSeen = false;
    // How often the pump looks at the queue: every 4 ms, a quarter of a display frame.
    // A look is a call into the window system, dearer with the launcher's windows on
    // the screen; nothing the player does needs an answer sooner.
    Pace m_pumpPace{kPumpIntervalMs / 1000.0};
};
