#include "launcher/shell/PacedPanel.h"

void PacedPanel::SetStatusText(const std::string& text)
{
    m_status.wanted = text;
    Changed();
}

void PacedPanel::SetPercentText(const std::string& text)
{
    m_percent.wanted = text;
    Changed();
}

void PacedPanel::SetFileProgress(int percent)
{
    m_file.wanted = percent;
    Changed();
}

void PacedPanel::SetTotalProgress(int percent)
{
    m_total.wanted = percent;
    Changed();
}

void PacedPanel::Changed()
{
    const bool positions = m_percent.Waiting() || m_file.Waiting() || m_total.Waiting();
    if (!positions && !m_status.Waiting())
        return;
    if (!m_window || (positions ? m_frame.Due() : m_textFrame.Due())) {
        Flush();
        return;
    }
    StartTimer(positions ? kFrameMs : kTextFrameMs);
    // Without a timer nothing would bring the last change: it shows now instead.
    if (!m_timerRunning)
        Flush();
}

void PacedPanel::StartTimer(UINT ms)
{
    // A running timer that comes sooner stays as it is.
    if (m_timerRunning && m_timerMs <= ms)
        return;
    m_timerRunning = ::SetTimer(m_window, kTimerId, ms, nullptr) != 0;
    m_timerMs = ms;
}

void PacedPanel::Flush()
{
    if (m_timerRunning) {
        ::KillTimer(m_window, kTimerId);
        m_timerRunning = false;
    }
    // Bars first, then the figure they add up to: a status text that says a step ended
    // follows the positions that led to it.
    if (const int* percent = m_file.Take())
        m_display.SetFileProgress(*percent);
    if (const int* percent = m_total.Take())
        m_display.SetTotalProgress(*percent);
    if (const std::string* text = m_percent.Take())
        m_display.SetPercentText(*text);
    if (const std::string* text = m_status.Take())
        m_display.SetStatusText(*text);
}

bool PacedPanel::OnTimer(UINT_PTR id)
{
    if (id != kTimerId)
        return false;
    // What the timer brings is the status line's frame: the next one is a whole frame later.
    if (m_timerMs == kTextFrameMs)
        m_textFrame.Due();
    Flush();
    return true;
}
