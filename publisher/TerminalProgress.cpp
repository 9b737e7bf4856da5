/*
 * Prints the stages, progress and result of a run to one stream. ArchivesPlanned has to come
 * before ArchiveProgress, since it sets the totals and the start time that the share and the pace
 * are worked out from. ArchiveProgress decides whether a line is due and Draw formats it. On a
 * terminal the drawn line stays open, which m_barShown records, so Stage, Refused and Finished
 * call EndBar before they print.
 */
#include "publisher/TerminalProgress.h"

#include "publisher/StopSignal.h"
#include "publisher/TerminalText.h"

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

namespace {
// The steady clock keeps a change of the system time out of the pace and the duration.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool terminal)
    : m_out(out), m_terminal(terminal), m_started(std::chrono::steady_clock::now())
{
}

bool TerminalProgress::GoOn() { return !StopRequested(); }

void TerminalProgress::Stage(const std::string& what)
{
    EndBar();
    std::fprintf(m_out, "%s...\n", what.c_str());
    std::fflush(m_out);
}

void TerminalProgress::ArchivesPlanned(std::uint32_t files, std::uint64_t bytes)
{
    m_files = files;
    m_bytes = bytes;
    // The line at 0 is drawn below, so a log's next one is due when the first tenth is full.
    m_lastTenth = 0;
    // The pace counts from here, so the time spent in earlier stages does not slow it down.
    m_writeStarted = std::chrono::steady_clock::now();
    std::fprintf(m_out, "Writing %u archives (%s)...\n", files, SizeText(bytes).c_str());
    if (files > 0)
        Draw(0, 0);
}

void TerminalProgress::ArchiveProgress(std::uint32_t filesDone, std::uint64_t bytesDone)
{
    // The closing call passes both limits below, so the bar does not stay at an earlier state.
    const bool last = filesDone == m_files && bytesDone >= m_bytes;
    if (m_terminal) {
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - m_lastDraw < kRedrawEvery)
            return;
        m_lastDraw = now;
    } else if (!last) {
        // With 1000 bytes planned, 250 done gives 2, and the next log line comes at 300. Without
        // planned bytes the value is 10, so one line is written before the closing one.
        const int tenth = m_bytes > 0 ? static_cast<int>(bytesDone * 10 / m_bytes) : 10;
        if (tenth == m_lastTenth)
            return;
        m_lastTenth = tenth;
    }
    Draw(filesDone, bytesDone);
}

void TerminalProgress::Draw(std::uint32_t filesDone, std::uint64_t bytesDone)
{
    // Bytes measure the share when there are any; archives without bytes are measured by their
    // number, and with neither the work counts as complete.
    const double share = m_bytes > 0 ? static_cast<double>(bytesDone) / static_cast<double>(m_bytes)
                                     : (m_files > 0 ? static_cast<double>(filesDone) / m_files : 1.0);
    // A share of 0.5 gives 15 marks, and the resize below fills up to 30 with dashes. It also cuts
    // the bar to its width should the share exceed 1.
    const int filled = static_cast<int>(share * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '-');
    // The pace only where the line is redrawn: a log's lines keep to what is certain.
    std::string pace = m_terminal ? PaceText(bytesDone, m_bytes, SecondsSince(m_writeStarted)) : "";
    if (!pace.empty())
        pace = "  " + pace;
    // The carriage return goes back to the start of the line, and the escape sequence at the end
    // clears what a longer earlier line left behind. A log gets a line break instead.
    std::fprintf(m_out, "%s[%s] %3d%%  %u/%u files  %s/%s%s%s", m_terminal ? "\r" : "", bar.c_str(),
                 static_cast<int>(share * 100), filesDone, m_files, SizeText(bytesDone).c_str(),
                 SizeText(m_bytes).c_str(), pace.c_str(), m_terminal ? "\x1b[K" : "\n");
    std::fflush(m_out);
    m_barShown = m_terminal;
}

void TerminalProgress::EndBar()
{
    // In a log each bar line has ended already, so nothing is added there.
    if (m_barShown)
        std::fputc('\n', m_out);
    m_barShown = false;
}

void TerminalProgress::Refused(const std::string& message)
{
    EndBar();
    WriteText(m_out, message + "\n");
}

void TerminalProgress::Finished(const PublishSummary& s)
{
    EndBar();
    const std::string what = s.previousVersion > 0
                                 ? "Published version " + std::to_string(s.version) + " over version " +
                                       std::to_string(s.previousVersion)
                                 : "Published version " + std::to_string(s.version) + " as a new tree";
    // The folder name is in native bytes, so this line goes through WriteText; the numbers below
    // can be printed directly.
    WriteText(m_out, what + " in \"" + s.folder + "\" (" + DurationText(SecondsSince(m_started)) + ").\n");
    std::fprintf(m_out, "  files changed:   %u\n  files added:     %u\n  files removed:   %u\n  files unchanged: %u\n",
                 s.changed, s.added, s.removed, s.unchanged);
    std::fprintf(m_out, "  to download, a player of the previous version: %s\n",
                 SizeText(s.bytesOneVersionBehind).c_str());
    std::fprintf(m_out, "  to download, a new player:                     %s\n", SizeText(s.bytesNewPlayer).c_str());
    if (s.deltas > 0)
        std::fprintf(m_out, "  deltas from earlier versions:                  %u, %s\n", s.deltas,
                     SizeText(s.deltaBytes).c_str());
    for (const std::string& warning : s.warnings)
        WriteText(m_out, "Warning: " + warning + "\n");
    std::fflush(m_out);
}
