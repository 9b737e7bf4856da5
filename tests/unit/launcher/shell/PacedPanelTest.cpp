// The pacer between the patch engine and the panel: bursts of changes reach the screen at
// the display's pace, the last one always and within about a frame, a text already shown
// is not set again, and Flush shows what waits before anything else is shown.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/shell/PacedPanel.h"

namespace {

using Clock = std::chrono::steady_clock;

// What reached the screen, in order: "file 40", "total 7", "percent   7%", "text Check Files..".
class Screen final : public PanelDisplay {
public:
    void SetStatusText(const std::string& text) override { shown.push_back("text " + text); }
    void SetPercentText(const std::string& text) override { shown.push_back("percent " + text); }
    void SetFileProgress(int percent) override { shown.push_back("file " + std::to_string(percent)); }
    void SetTotalProgress(int percent) override { shown.push_back("total " + std::to_string(percent)); }
    std::vector<std::string> shown;
};

class PacedPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        paced.SetTimerWindow(m_window);
    }
    void TearDown() override { ::DestroyWindow(m_window); }

    // Dispatches the window's timer as the main window does, until `done` or `limit`.
    template <typename Done>
    Clock::duration PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(500))
    {
        const auto start = Clock::now();
        while (!done() && Clock::now() - start < limit) {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER && msg.hwnd == m_window)
                    paced.OnTimer(msg.wParam);
            } else {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            }
        }
        return Clock::now() - start;
    }

    std::string Last() const { return screen.shown.empty() ? "" : screen.shown.back(); }

    Screen screen;
    PacedPanel paced{screen};
    HWND m_window = nullptr;
};

TEST_F(PacedPanelTest, BurstReachesTheScreenAtThePaceAndItsLastPositionAlways)
{
    for (int percent = 0; percent <= 100; ++percent) {
        paced.SetFileProgress(percent);
        paced.SetPercentText(std::to_string(percent) + "%");
    }
    // The first change shows at once; the rest of a burst this fast waits for the frame.
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.front(), "file 0");
    EXPECT_LT(screen.shown.size(), 20u);

    const auto waited = PumpUntil([&] { return Last() == "percent 100%"; });
    ASSERT_GE(screen.shown.size(), 2u);
    EXPECT_EQ(screen.shown[screen.shown.size() - 2], "file 100");
    EXPECT_EQ(Last(), "percent 100%");
    // One frame is 16 ms; the timer may come a little late on a busy machine, never much.
    EXPECT_LT(waited, std::chrono::milliseconds(200));
}

// The comparison names every file on the status line and moves no bar: those texts go at
// a reader's pace, ten a second, not the bars' sixty, and the last one still shows.
TEST_F(PacedPanelTest, StatusLineAloneGoesAtAReadersPaceAndItsLastTextAlways)
{
    const auto start = Clock::now();
    int set = 0;
    while (Clock::now() - start < std::chrono::milliseconds(300)) {
        paced.SetStatusText("Check Files.. file" + std::to_string(++set));
        MSG msg;
        while (::PeekMessageA(&msg, m_window, WM_TIMER, WM_TIMER, PM_REMOVE))
            paced.OnTimer(msg.wParam);
    }
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.front(), "text Check Files.. file1");
    // At the bars' pace 300 ms would bring about twenty; a late timer brings fewer, never more.
    EXPECT_LE(screen.shown.size(), 6u);
    const std::string last = "text Check Files.. file" + std::to_string(set);
    PumpUntil([&] { return Last() == last; });
    EXPECT_EQ(Last(), last);
}

TEST_F(PacedPanelTest, LoneLastChangeShowsWithoutAnyFollowingCall)
{
    paced.SetTotalProgress(10);
    paced.SetTotalProgress(11);
    paced.SetStatusText("Download Complete!");
    PumpUntil([&] { return Last() == "text Download Complete!"; });
    ASSERT_GE(screen.shown.size(), 2u);
    EXPECT_EQ(screen.shown[screen.shown.size() - 2], "total 11");
    EXPECT_EQ(Last(), "text Download Complete!");
}

TEST_F(PacedPanelTest, TextAlreadyShownIsNotSetAgainAndEqualPositionsAreNotResent)
{
    paced.SetStatusText("Check Files.. ");
    paced.SetFileProgress(50);
    paced.Flush();
    const std::size_t shown = screen.shown.size();
    PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    paced.SetStatusText("Check Files.. ");
    paced.SetFileProgress(50);
    PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    EXPECT_EQ(screen.shown.size(), shown);
}

TEST_F(PacedPanelTest, FlushShowsWhatWaitsBarsBeforeTexts)
{
    paced.SetFileProgress(1);  // shows at once, and starts the frame
    paced.SetFileProgress(99);
    paced.SetStatusText("Start Game");
    paced.SetPercentText("100%");
    paced.SetTotalProgress(100);
    paced.Flush();
    const std::vector<std::string> expected{"file 1", "file 99", "total 100", "percent 100%", "text Start Game"};
    EXPECT_EQ(screen.shown, expected);
    // Nothing waits any more: the timer brings nothing later.
    PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    EXPECT_EQ(screen.shown, expected);
}

} // namespace
