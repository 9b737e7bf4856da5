#include "launcher/shell/PacedPanel.h"

void PacedPanel::SetStatusText(const std::string& text)
{
    m_wantedText = text;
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
    const bool waiting = (m_wantedText && m_wantedText != m_shownText) || Waiting(m_file) || Waiting(m_total);
    if (!waiting)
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
    // Bars first: a status text that says a step ended follows the positions that led to it.
    if (Waiting(m_file)) {
        m_file.shown = m_file.wanted;
        m_display.SetFileProgress(*m_file.wanted);
    }
    if (Waiting(m_total)) {
        m_total.shown = m_total.wanted;
        m_display.SetTotalProgress(*m_total.wanted);
    }
    if (m_wantedText && m_wantedText != m_shownText) {
        m_shownText = m_wantedText;
        m_display.SetStatusText(*m_wantedText);
    }
}

bool PacedPanel::OnTimer(UINT_PTR id)
{
    if (id != kTimerId)
        return false;
    Flush();
    return true;
}
