// The bar's real drawing: a progress control bound to CProgressCtrlX paints into a
// memory bitmap through the platform's GDI, and the picture is read back pixel by pixel.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "launcher/ui/controls/CProgressCtrlX.h"
#include "tests/unit/launcher/ui/controls/GradientCases.h"
#include "tests/unit/launcher/ui/controls/Pixels.h"

namespace {

class BarWindow {
public:
    BarWindow(int width, int height)
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        m_parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                                     nullptr);
        m_bar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, width, height,
                                  m_parent, nullptr, nullptr, nullptr);
    }
    ~BarWindow() { ::DestroyWindow(m_parent); }
    HWND Bar() const { return m_bar; }

private:
    HWND m_parent;
    HWND m_bar;
};

// A bar whose colour list can be longer than the two that SetGradientColors gives.
class ListBar : public CProgressCtrlX {
public:
    void SetColourList(const std::vector<gradient::Colour>& colours) { m_colours.assign(colours.begin(), colours.end()); }
};

// Sets the case's colours, background, margins, range and position on `bar`, paints it
// and checks the picture.
void PaintCase(ListBar& bar, const gradient_cases::Case& c, std::vector<std::string>& failures)
{
    if (c.setBarColour)
        EXPECT_EQ(bar.SendMessage(PBM_SETBARCOLOR, 0, *c.setBarColour), static_cast<LRESULT>(CLR_DEFAULT));
    else if (c.colours.size() == 2)
        bar.SetGradientColors(c.colours[0], c.colours[1]);
    else
        bar.SetColourList(c.colours);
    bar.SetBackgroundColor(c.background);
    bar.SetBorders(RECT{c.margin, c.margin, c.margin, c.margin});
    bar.SetRange32(c.lower, c.upper);
    bar.SetPos(c.position);

    PixelPicture picture(c.width, c.height);
    ASSERT_TRUE(picture.IsValid());
    CDC dc(picture.Dc());
    bar.Paint(dc, RECT{0, 0, c.width, c.height});
    gradient_cases::ExpectPicture(c, [&](int x, int y) { return picture.At(x, y); }, failures);
}

TEST(GradientPaint, CasesOfTheBarsPicture)
{
    std::vector<std::string> failures;
    for (const auto& c : gradient_cases::Cases()) {
        BarWindow window(c.width, c.height);
        ASSERT_TRUE(window.Bar());
        ListBar bar;
        ASSERT_TRUE(bar.SubclassWindow(window.Bar()));
        PaintCase(bar, c, failures);
    }
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}

// The bar keeps its ramp between paints: one bar painted in every case right after every
// other case, so that each change of size, margins or colours meets a ramp kept from
// another case, must still show each case's own picture.
TEST(GradientPaint, OneBarFromEveryCaseToEveryOther)
{
    BarWindow window(417, 12);
    ASSERT_TRUE(window.Bar());
    ListBar bar;
    ASSERT_TRUE(bar.SubclassWindow(window.Bar()));
    const auto cases = gradient_cases::Cases();
    std::vector<std::string> failures;
    for (const auto& before : cases) {
        for (const auto& c : cases) {
            PaintCase(bar, before, failures);
            PaintCase(bar, c, failures);
        }
    }
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}

TEST(GradientPaint, BackgroundColourMessageSetsTheBackground)
{
    BarWindow window(50, 12);
    CProgressCtrlX bar;
    ASSERT_TRUE(bar.SubclassWindow(window.Bar()));
    EXPECT_EQ(bar.SendMessage(PBM_SETBKCOLOR, 0, RGB(1, 2, 3)), static_cast<LRESULT>(CLR_DEFAULT));
    bar.SetPos(0);
    PixelPicture picture(50, 12);
    CDC dc(picture.Dc());
    bar.Paint(dc, RECT{0, 0, 50, 12});
    EXPECT_EQ(picture.At(25, 6), gradient::Rgb(1, 2, 3));
}

} // namespace
