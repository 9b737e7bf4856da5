// The transparent label on a real dialog: its pixels are read back from its window
// after its text changes. The picture under it has a colour of its own at every pixel,
// so any pixel that is not the picture's shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/CDialog.h"
#include "framework/DeviceContexts.h"
#include "launcher/ui/controls/CTransparentStatic2.h"
#include "tests/unit/controls/Pixels.h"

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

// The label's client area as its window shows it.
gradient::Colour LabelPixel(const PixelPicture& shown, int x, int y) { return shown.At(x, y); }

TEST(TransparentLabel, ShorterTextLeavesOnlyThePictureAroundIt)
{
    LabelDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ::SetWindowPos(dialog.GetSafeHwnd(), HWND_TOP, 40, 40, kWidth, kHeight, SWP_SHOWWINDOW);
    // The text comes before the dialog had a chance to paint: the label's first erase
    // must not copy an unpainted screen.
    const std::string longText = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    dialog.label.SetWindowText(longText);
    Drain();
    dialog.label.SetWindowText("ab");
    Drain();

    const int width = kLabelRect.right - kLabelRect.left;
    const int height = kLabelRect.bottom - kLabelRect.top;
    PixelPicture shown(width, height);
    {
        ScopedGetDC labelDC(dialog.label.GetSafeHwnd());
        ::BitBlt(shown.Dc(), 0, 0, width, height, labelDC.Get(), 0, 0, SRCCOPY);
    }
    SIZE shortExtent{};
    {
        ScopedGetDC labelDC(dialog.label.GetSafeHwnd());
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(dialog.label.SendMessage(WM_GETFONT));
        ScopedSelectObject select(labelDC.Get(), font);
        ::GetTextExtentPoint32A(labelDC.Get(), "ab", 2, &shortExtent);
    }
    int wrong = 0;
    int textPixels = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const gradient::Colour expected = PictureColour(kLabelRect.left + x, kLabelRect.top + y);
            const gradient::Colour seen = LabelPixel(shown, x, y);
            if (x < shortExtent.cx + 2) {
                textPixels += seen != expected;
                continue;
            }
            if (seen != expected && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that are not the picture's beside the short text, the first at " << first;
    EXPECT_GT(textPixels, 0) << "the short text is not drawn";
}

} // namespace
