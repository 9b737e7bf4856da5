/*
 * Checks how the byte counts of a download become bar positions and a percent label. The pure
 * conversions are tested directly; the rest feeds reads through a small driver that adds them up
 * and passes the running figures to ShowDownloadProgress, while a recording panel keeps each call
 * in order. The last percent shown lives in the global g_nLastPercent, which outlasts a single
 * download, so the fixture resets it before each of its tests.
 */
#include "launcher/patch/progress/DownloadProgress.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Records what the panel is told.
class RecordingBars : public ProgressBars {
public:
    void SetFileProgress(int percent) override { fileBar.push_back(percent); }
    void SetTotalProgress(int percent) override { totalBar.push_back(percent); }
    void SetPercentText(const std::string& text) override { texts.push_back(text); }

    std::vector<int> fileBar;
    std::vector<int> totalBar;
    std::vector<std::string> texts;
};

// One download of a pass in which `done` of `total` bytes were applied before it: the
// reads arrive one by one, as the downloader reports them.
class Download {
public:
    // The bars are held by reference and must outlive this object. `done` stays fixed while the
    // file's own bytes start at 0.
    Download(RecordingBars& bars, std::uint32_t expectedSize, std::uint32_t total, std::uint32_t done)
        : m_bars(bars), m_figures{0, expectedSize, done, total} {}

    void OnRead(std::uint32_t bytes)
    {
        // Added before reporting, so the figures include this read; a read of 0 bytes reports the
        // same figures again.
        m_figures.fileBytes += bytes;
        ShowDownloadProgress(m_bars, m_figures);
    }

private:
    RecordingBars& m_bars;
    DownloadFigures m_figures;
};

class DownloadProgressTest : public ::testing::Test {
protected:
    void SetUp() override { g_nLastPercent = 0; }
};

TEST(PercentOfTest, DividesFirstInDoublePrecisionAndTruncates)
{
    struct Case { std::uint64_t part, whole; int percent; };
    // A whole of 0 counts as complete, results above 100 are kept, and one too large for an int
    // stops at 2147483647.
    const Case cases[] = {
        {29, 100, 28},   // 0.29 * 100 = 28.999999999999996
        {57, 100, 56},   // 0.57 * 100 = 56.99999999999999
        {100, 100, 100},
        {0, 100, 0},
        {1, 3, 33},
        {2, 3, 66},
        {103, 100, 103},
        {0xFFFFFFFFull, 0xFFFFFFFFull, 100},
        {1, 0, 100},
        {0xFFFFFFFFull, 1, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentOf(c.part, c.whole), c.percent) << c.part << " of " << c.whole;
}

TEST(FormatPercentTextTest, RightAlignsInThreeCharacters)
{
    EXPECT_EQ(FormatPercentText(7), "  7%");
    EXPECT_EQ(FormatPercentText(42), " 42%");
    EXPECT_EQ(FormatPercentText(100), "100%");
    EXPECT_EQ(FormatPercentText(103), "103%");
    // Three characters is a minimum width: a longer number widens the text and is not cut.
    EXPECT_EQ(FormatPercentText(1250), "1250%");
}

TEST_F(DownloadProgressTest, FileBarFollowsTheBytesAndStopsAt100)
{
    RecordingBars host;
    Download progress(host, 100, 1000, 0);
    // The running sums are 29, 57, 100, 150 and 150 of 100 bytes; the last two are held at 100.
    for (std::uint32_t read : {29u, 28u, 43u, 50u, 0u})
        progress.OnRead(read);
    EXPECT_EQ(host.fileBar, (std::vector<int>{28, 56, 100, 100, 100}));
}

TEST_F(DownloadProgressTest, OverallBarCountsTheFilesDoneAndPasses100)
{
    RecordingBars host;
    Download progress(host, 100, 1000, 900);
    // 900 + 50 gives 95 %, 900 + 130 gives 103 %. The final empty read moves the bar again but
    // sets no text.
    for (std::uint32_t read : {50u, 80u, 0u})
        progress.OnRead(read);
    EXPECT_EQ(host.totalBar, (std::vector<int>{95, 103, 103}));
    EXPECT_EQ(host.texts, (std::vector<std::string>{" 95%", "103%"}));
    EXPECT_EQ(g_nLastPercent, 103);
}

TEST_F(DownloadProgressTest, UnknownExpectedSizeOnlyFillsTheFileBar)
{
    RecordingBars host;
    // With an expected size of 0, the overall bar, the label and g_nLastPercent stay untouched.
    Download progress(host, 0, 1000, 500);
    for (std::uint32_t read : {1024u, 1024u, 0u})
        progress.OnRead(read);
    EXPECT_EQ(host.fileBar, (std::vector<int>{100, 100, 100}));
    EXPECT_TRUE(host.totalBar.empty());
    EXPECT_TRUE(host.texts.empty());
    EXPECT_EQ(g_nLastPercent, 0);
}

TEST_F(DownloadProgressTest, PercentTextIsSetOnlyWhenTheNumberChanges)
{
    RecordingBars host;
    Download progress(host, 10000, 10000, 0);
    // 1 % is 100 bytes: reads of 30 bytes change the number every third or fourth read.
    for (int i = 0; i < 40; ++i)
        progress.OnRead(30);
    progress.OnRead(0);
    ASSERT_EQ(host.totalBar.back(), 12);
    EXPECT_EQ(host.texts.front(), "  1%");
    EXPECT_EQ(host.texts.back(), " 12%");
    for (std::size_t i = 1; i < host.texts.size(); ++i)
        EXPECT_NE(host.texts[i], host.texts[i - 1]);
    // 40 reads of 30 bytes make 1200 of 10000. The early 0 % equals the reset value, so it sets no
    // text.
    EXPECT_EQ(host.texts.size(), 12u) << "one text for each of 1 .. 12";
}

TEST_F(DownloadProgressTest, LastPercentCarriesOverToTheNextDownload)
{
    RecordingBars host;
    Download first(host, 100, 200, 0);
    first.OnRead(100);
    // The next file starts where the pass stands: 50 % again is no change for the label.
    RecordingBars next;
    Download second(next, 100, 200, 0);
    second.OnRead(100);
    EXPECT_EQ(host.texts, (std::vector<std::string>{" 50%"}));
    EXPECT_TRUE(next.texts.empty());
}
}
