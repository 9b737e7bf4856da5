// The panel's stream of positions and texts, brought to the screen at the display's
// pace. The patch engine sets the bars and the percent figure after every read and the
// status line for every entry, thousands of times a second, and every change that reaches a control
// is a repaint. Here a change reaches the screen at
// once when the last one is a frame old, and otherwise with the next frame: at most one
// frame late, and the last one always, by a timer when nothing follows. A text that is
// already shown is not set again. The player sees the same bars and texts.
//
// A change of the status line alone (the comparison names every file it looks at, and
// moves no bar) goes at a reader's pace instead, ten times a second: a path that is
// replaced sixty times a second cannot be read, and each repaint costs as much as the
// comparison of a hundred files. With a bar or the figure it goes with them; before
// anything else is shown (Flush) it goes at once, so the text that ends a step is never
// late.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "framework/window/Pace.h"

// The display operations that reach the screen.
class PanelDisplay {
public:
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    virtual void SetFileProgress(int percent) = 0;
    virtual void SetTotalProgress(int percent) = 0;

protected:
    ~PanelDisplay() = default;
};

class PacedPanel {
public:
    // The timer that brings a waiting change to the screen; its WM_TIMER goes to OnTimer.
    static constexpr UINT_PTR kTimerId = 0x4B56;
    static constexpr UINT kFrameMs = 16;
    static constexpr UINT kTextFrameMs = 100;

    explicit PacedPanel(PanelDisplay& display) : m_display(display) {}
    PacedPanel(const PacedPanel&) = delete;
    PacedPanel& operator=(const PacedPanel&) = delete;

    // The window that carries the timer; until it is set, every change shows at once.
    void SetTimerWindow(HWND window) noexcept { m_window = window; }

    void SetStatusText(const std::string& text);
    void SetPercentText(const std::string& text);
    void SetFileProgress(int percent);
    void SetTotalProgress(int percent);

    // Shows every waiting change now. Called before anything else is shown (the buttons,
    // a message box), so that the screen never shows a later state beside an
    // earlier one.
    void Flush();

    // True when `id` is the pacer's timer (it has then shown what waited).
    bool OnTimer(UINT_PTR id);

private:
    // One control's value: the last one asked for and the one on the screen.
    template <typename Value>
    struct Shown {
        std::optional<Value> wanted, shown;
        bool Waiting() const { return wanted && wanted != shown; }
        // The value to show when it waits, marked as shown.
        const Value* Take()
        {
            if (!Waiting())
                return nullptr;
            shown = wanted;
            return &*shown;
        }
    };
    void Changed();

    // Starts (or moves) the timer to bring what waits `ms` from now.
    void StartTimer(UINT ms);

    PanelDisplay& m_display;
    Pace m_frame{kFrameMs / 1000.0};
    Pace m_textFrame{kTextFrameMs / 1000.0};
    HWND m_window = nullptr;
    bool m_timerRunning = false;
    UINT m_timerMs = 0;  // the running timer's interval
    Shown<std::string> m_status, m_percent;
    Shown<int> m_file, m_total;
};
