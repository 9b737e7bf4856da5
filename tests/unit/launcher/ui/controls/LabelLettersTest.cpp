// The label draws its letters itself; they must come out as the static control draws
// them. A bound label and a plain static control of the same style, font, colour and
// text lie side by side over one flat background, and their pixels are compared.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/window/DeviceContexts.h"
#include "launcher/ui/controls/CTransparentStatic2.h"
#include "tests/unit/launcher/ui/controls/Pixels.h"
#include "tests/unit/launcher/ui/controls/SideBySide.h"

namespace {

constexpr COLORREF kBackground = RGB(20, 60, 140);
constexpr COLORREF kLetters = RGB(255, 255, 0);
constexpr int kWidth = 130;
constexpr int kHeight = 34;

// Both labels share this parent, so both lie over the same kBackground. The plain control also
// takes its letter colour and transparent text mode from the WM_CTLCOLORSTATIC answer.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Created on the first message and kept for the rest of the process, because the control still
    // uses the brush after WM_CTLCOLORSTATIC has returned it.
    static HBRUSH background = ::CreateSolidBrush(kBackground);
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wp), &client, background);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        ::SetTextColor(reinterpret_cast<HDC>(wp), kLetters);
        ::SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return reinterpret_cast<LRESULT>(background);
    default:
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// PeekMessageA yields WM_PAINT as long as a window has an invalid area, so an empty queue means
// that pending paints are done and the pixels can be read.
void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A bound label and a plain static control of `style` over the flat background, in the
// same font.
class TwoLabels : public SideBySide {
public:
    explicit TwoLabels(LONG style)
        : SideBySide(ParentClass(), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                     {"STATIC", static_cast<DWORD>(style), WS_EX_TRANSPARENT, kWidth, kHeight})
    {
        const auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
        // FALSE asks for no immediate redraw; the Drain below does the painting once both labels
        // have the font.
        for (HWND label : {Bound(), Plain()})
            ::SendMessageA(label, WM_SETFONT, font, FALSE);
        Drain();
    }

private:
    // Runs as an argument of the base constructor, before any member exists, hence static. From
    // the second call on, registration fails because the class exists; the result is ignored, as
    // the name still finds the first registration.
    static const char* ParentClass()
    {
        WNDCLASSA parentClass{};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.hInstance = ::GetModuleHandleA(nullptr);
        parentClass.lpszClassName = "LabelLettersParent";
        ::RegisterClassA(&parentClass);
        return parentClass.lpszClassName;
    }
};

// Copies the label's pixels out of its window at construction, so the label must have painted by
// then.
struct Shown {
    explicit Shown(HWND label) : picture(kWidth, kHeight)
    {
        ScopedGetDC dc(label);
        ::BitBlt(picture.Dc(), 0, 0, kWidth, kHeight, dc.Get(), 0, 0, SRCCOPY);
    }
    PixelPicture picture;
};

TEST(LabelLetters, DrawnAsTheStaticControlDrawsThem)
{
    const std::vector<std::pair<const char*, LONG>> styles = {
        {"left", SS_LEFT},
        {"centred", SS_CENTER},
        {"right", SS_RIGHT},
        {"left, no wrap", SS_LEFTNOWORDWRAP},
        {"left, no prefix", SS_LEFT | SS_NOPREFIX},
        {"left, end ellipsis", SS_LEFT | SS_ENDELLIPSIS},
    };
    // Under SS_NOPREFIX the second text shows all three ampersands; under the other styles "&b"
    // marks a prefix letter and "&&" gives one ampersand.
    const std::vector<std::string> texts = {
        "Check Files.. data\\d01\\file000001.dat",
        "a&b && c",
        "words that wrap over more than one line",
        "tab\tafter",
        "  7%",
    };
    for (const auto& [styleName, style] : styles) {
        TwoLabels labels(style);
        // Declared after `labels`, so it is destroyed first, while its window still exists.
        CTransparentStatic2 bound;
        ASSERT_TRUE(bound.SubclassWindow(labels.Bound()));
        // The bound label is given the colour that ParentProc sets for the plain one.
        bound.SetTextColor(kLetters);
        for (const std::string& text : texts) {
            ::SetWindowTextA(labels.Bound(), text.c_str());
            ::SetWindowTextA(labels.Plain(), text.c_str());
            Drain();
            const Shown ours(labels.Bound());
            const Shown theirs(labels.Plain());
            int differ = 0;
            std::string first;
            // `differ` goes up only where the pixels differ, and `first` is set only at the first
            // such pixel in row order: with differences at (7, 2) and (3, 5) it reads "(7, 2)" and
            // `differ` is 2.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (ours.picture.At(x, y) != theirs.picture.At(x, y) && differ++ == 0)
                        first = std::string("(").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
            EXPECT_EQ(differ, 0) << styleName << ", \"" << text << "\": pixels differ, the first at " << first;
        }
    }
}

} // namespace
