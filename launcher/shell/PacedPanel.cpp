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
    if (!m_status.Waiting() && !m_percent.Waiting() && !m_file.Waiting() && !m_total.Waiting())
        return;
    if (!m_window || m_frame.Due()) {
        Flush();
        return;
    }
    if (!m_timerRunning)
        m_timerRunning = ::SetTimer(m_window, kTimerId, kFrameMs, nullptr) != 0;
    // Without a timer nothing would bring the last change: it shows now instead.
    if (!m_timerRunning)
        Flush();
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
    Flush();
    return true;
}
