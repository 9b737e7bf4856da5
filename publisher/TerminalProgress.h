// The publishing run on a terminal: the stage, then a bar with the archives and bytes
// written, and the summary at the end. On a terminal the bar line is redrawn in place,
// at most ten times a second, with the pace and the time left; into a log it is a line
// at every tenth of the work. A Ctrl-C (StopSignal) is its answer to whether to go on.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "publisher/PaceText.h"
#include "publisher/PublishView.h"

class TerminalProgress : public PublishView {
public:
    // `out` is where it all goes; `terminal` says whether it is a terminal.
    TerminalProgress(std::FILE* out, bool terminal);

    void Stage(const std::string& what) override;
    void ArchivesPlanned(std::uint32_t files, std::uint64_t bytes) override;
    void ArchiveProgress(std::uint32_t filesDone, std::uint64_t bytesDone) override;
    bool GoOn() override;

    // Ends the bar line and prints the summary.
    void Finished(const PublishSummary& summary);
    // Ends the bar line and prints `message` (native name bytes) on lines of its own.
    void Refused(const std::string& message);

private:
    void Draw(std::uint32_t filesDone, std::uint64_t bytesDone);
    void EndBar();

    std::FILE* m_out;
    bool m_terminal;
    bool m_barShown = false;
    std::uint32_t m_files = 0;
    std::uint64_t m_bytes = 0;
    int m_lastTenth = -1;
    std::chrono::steady_clock::time_point m_lastDraw{};
    std::chrono::steady_clock::time_point m_started;        // the run's start
    std::chrono::steady_clock::time_point m_writeStarted{};  // the first archive's
};
