#include "launcher/ui/controls/BarRamp.h"

BarRamp::Device BarRamp::DeviceOf(const CDC& dc)
{
    // Not the bits per pixel: asking for them costs as much as the whole paint under Wine,
    // and a ramp kept from another colour depth still copies right, the
    // copy converts it. A palette device is refused before this counts.
    return {(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0, dc.GetDeviceCaps(PLANES)};
}

bool BarRamp::Holds(const CDC& target, SIZE size, const std::vector<COLORREF>& colours) const
{
    return m_picture && m_size.cx == size.cx && m_size.cy == size.cy && m_colours == colours &&
           m_device == DeviceOf(target);
}

bool BarRamp::Begin(const CDC& target, SIZE size, const std::vector<COLORREF>& colours)
{
    m_picture.Reset();
    if (size.cx <= 0 || size.cy <= 0 || (target.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0 ||
        !m_picture.Make(target.GetSafeHdc(), size))
        return false;
    m_size = size;
    m_colours = colours;
    m_device = DeviceOf(target);
    return true;
}
