// The bar keeps its position and range itself; it must answer every position and range
// message as the standard progress control does. Each sequence of messages goes to a
// bound bar and to a plain control side by side, and every answer is compared.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "launcher/ui/controls/CProgressCtrlX.h"
#include "tests/unit/launcher/ui/controls/SideBySide.h"

namespace {

struct Message {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// A bound bar and a plain one, in a parent that is never shown.
class TwoBars : public SideBySide {
public:
    TwoBars() : SideBySide("STATIC", WS_POPUP, {ProgressClass(), PBS_SMOOTH, 0, 200, 12}) {}

private:
    static const char* ProgressClass()
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        return PROGRESS_CLASSA;
    }
};

// What the control answers to a message, and what it then holds.
std::string Answer(HWND bar, const Message& m)
{
    const LRESULT result = ::SendMessageA(bar, m.msg, m.wp, m.lp);
    PBRANGE range{};
    const LRESULT high = ::SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const LRESULT low = ::SendMessageA(bar, PBM_GETRANGE, TRUE, 0);
    return "answer " + std::to_string(result) + ", position " + std::to_string(::SendMessageA(bar, PBM_GETPOS, 0, 0)) +
           ", range " + std::to_string(range.iLow) + ".." + std::to_string(range.iHigh) + " (" +
           std::to_string(low) + ", " + std::to_string(high) + ")";
}

TEST(BarMessages, AnswersAsTheStandardControl)
{
    const std::vector<std::pair<std::string, std::vector<Message>>> sequences = {
        {"positions inside and outside the range",
         {{PBM_SETPOS, 40, 0}, {PBM_SETPOS, 40, 0}, {PBM_SETPOS, 150, 0}, {PBM_SETPOS, static_cast<WPARAM>(-5), 0},
          {PBM_SETPOS, 100, 0}}},
        {"a new range around the position and away from it",
         {{PBM_SETPOS, 70, 0}, {PBM_SETRANGE32, 10, 50}, {PBM_SETPOS, 30, 0}, {PBM_SETRANGE, 0, MAKELPARAM(40, 90)},
          {PBM_SETRANGE32, 0, 100}, {PBM_SETPOS, 20, 0}}},
        {"steps and deltas after set positions",
         {{PBM_SETPOS, 25, 0}, {PBM_DELTAPOS, 10, 0}, {PBM_SETSTEP, 30, 0}, {PBM_STEPIT, 0, 0}, {PBM_STEPIT, 0, 0},
          {PBM_SETPOS, 90, 0}, {PBM_STEPIT, 0, 0}, {PBM_DELTAPOS, static_cast<WPARAM>(-200), 0}, {PBM_SETPOS, 5, 0}}},
    };
    for (const auto& [name, messages] : sequences) {
        TwoBars bars;
        CProgressCtrlX bound;
        ASSERT_TRUE(bound.SubclassWindow(bars.Bound()));
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_EQ(Answer(bars.Bound(), messages[i]), Answer(bars.Plain(), messages[i]))
                << name << ", message " << i;
    }
}

} // namespace
