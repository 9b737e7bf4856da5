// The transparent label on a real dialog: its pixels are read back from its window
// after its text changes. The picture under it has a colour of its own at every pixel,
// so any pixel that is not the picture's shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/window/CDC.h"
#include "framework/window/CDialog.h"
#include "framework/window/DeviceContexts.h"
#include "launcher/ui/controls/CTransparentStatic2.h"
#include "tests/unit/launcher/ui/controls/Pixels.h"

namespace {

constexpr UINT kTemplate = 300;
constexpr int kPicture = 10;
constexpr int kLabel = 11;
constexpr int kWidth = 320;
constexpr int kHeight = 60;
constexpr RECT kLabelRect{20, 20, 300, 42};

gradient::Colour PictureColour(int x, int y) { return gradient::Rgb((x * 7) & 0xFF, (y * 11) & 0xFF, 128); }

void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class LabelDialog : public CDialog {
public:
    LabelDialog() : CDialog(kTemplate) {}
    CTransparentStatic2 label;
    ScopedBitmap picture;

protected:
    BOOL OnInitDialog() override
    {
        PixelPicture pattern(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ::SetPixelV(pattern.Dc(), x, y, PictureColour(x, y));
        // The static control takes a bitmap that is selected into no context.
        ScopedGetDC screen(nullptr);
        picture.Reset(::CreateCompatibleBitmap(screen.Get(), kWidth, kHeight));
        {
            ScopedMemoryDC copy(screen.Get());
            ScopedSelectObject select(copy.Get(), picture.Get());
            ::BitBlt(copy.Get(), 0, 0, kWidth, kHeight, pattern.Dc(), 0, 0, SRCCOPY);
        }
        ::SendDlgItemMessageA(m_hWnd, kPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Get()));
        ::MoveWindow(GetDlgItem(kPicture), 0, 0, kWidth, kHeight, FALSE);
        label.SubclassDlgItem(kLabel, this);
        label.MoveWindow(kLabelRect.left, kLabelRect.top, kLabelRect.right - kLabelRect.left,
                         kLabelRect.bottom - kLabelRect.top, FALSE);
        label.SetTextColor(RGB(255, 255, 0));
        return TRUE;
    }
};

constexpr int kLabelWidth = kLabelRect.right - kLabelRect.left;
constexpr int kLabelHeight = kLabelRect.bottom - kLabelRect.top;

// The label's pixels as its window shows them.
struct Shown {
    explicit Shown(HWND label) : picture(kLabelWidth, kLabelHeight)
    {
        ScopedGetDC labelDC(label);
        ::BitBlt(picture.Dc(), 0, 0, kLabelWidth, kLabelHeight, labelDC.Get(), 0, 0, SRCCOPY);
    }
    PixelPicture picture;
};

// Pixels from column `from` on that are not the picture's; `first` names the first.
int NotThePicture(const Shown& shown, int from, std::string& first)
{
    int wrong = 0;
    for (int y = 0; y < kLabelHeight; ++y)
        for (int x = from; x < kLabelWidth; ++x)
            if (shown.picture.At(x, y) != PictureColour(kLabelRect.left + x, kLabelRect.top + y) && wrong++ == 0)
                first = std::string("(").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
    return wrong;
}

int TextWidth(const CTransparentStatic2& label, const std::string& text)
{
    SIZE extent{};
    ScopedGetDC labelDC(label.GetSafeHwnd());
    ScopedSelectObject select(labelDC.Get(), reinterpret_cast<HGDIOBJ>(label.SendMessage(WM_GETFONT)));
    ::GetTextExtentPoint32A(labelDC.Get(), text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

class TransparentLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create());
        ::SetWindowPos(dialog.GetSafeHwnd(), HWND_TOP, 40, 40, kWidth, kHeight, SWP_SHOWWINDOW);
    }
    LabelDialog dialog;
};

TEST_F(TransparentLabel, ShorterTextLeavesOnlyThePictureAroundIt)
{
    // The text comes before the dialog had a chance to paint: the label's first erase
    // must not copy an unpainted screen.
    dialog.label.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    Drain();
    dialog.label.SetWindowText("ab");
    Drain();

    const int textRight = TextWidth(dialog.label, "ab") + 2;
    const Shown shown(dialog.label.GetSafeHwnd());
    std::string first;
    EXPECT_EQ(NotThePicture(shown, textRight, first), 0)
        << "pixels that are not the picture's beside the short text, the first at " << first;
    EXPECT_GT(NotThePicture(shown, 0, first), 0) << "the short text is not drawn";
}

TEST_F(TransparentLabel, TheSameTextSetAgainRepaintsAtOnce)
{
    dialog.label.SetWindowText("ab");
    Drain();
    // Something scribbles over the label; setting the text it already has repaints it
    // before the call returns, with no message dispatched in between.
    {
        ScopedGetDC labelDC(dialog.label.GetSafeHwnd());
        CDC(labelDC.Get()).FillSolidRect(RECT{0, 0, kLabelWidth, kLabelHeight}, RGB(255, 0, 255));
    }
    dialog.label.SetWindowText("ab");
    const Shown shown(dialog.label.GetSafeHwnd());
    std::string first;
    EXPECT_EQ(NotThePicture(shown, TextWidth(dialog.label, "ab") + 2, first), 0) << "not repainted at " << first;
}

} // namespace
