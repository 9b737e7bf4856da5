#include "launcher/patch/cycle/PassRateLine.h"

#include <windows.h>

void PassRateLine::Begin(std::uint64_t totalBytes)
{
    m_rate.Start(::GetTickCount64(), totalBytes);
    m_bActive = true;
    m_view.SetRateText(m_rate.Text());
}

void PassRateLine::Report(std::uint64_t passBytes)
{
    if (m_bActive && m_rate.Update(::GetTickCount64(), passBytes))
        m_view.SetRateText(m_rate.Text());
}

void PassRateLine::End()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    m_view.SetRateText("");
}
