// The publishing run on a terminal: the stage, then a bar with the archives and bytes
// written, and the summary at the end. On a terminal the bar line is redrawn in place,
// at most ten times a second; into a log it is a line at every tenth of the work.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "publisher/PublishView.h"

class TerminalProgress : public PublishView {
public:
    // `out` is where it all goes; `terminal` says whether it is a terminal.
    TerminalProgress(std::FILE* out, bool terminal);

    void Stage(const std::string& what) override;
    void ArchivesPlanned(std::uint32_t files, std::uint64_t bytes) override;
    void ArchiveProgress(std::uint32_t filesDone, std::uint64_t bytesDone) override;

    // Ends the bar line and prints the summary.
    void Finished(const PublishSummary& summary);
    // Ends the bar line, so that a message follows on a line of its own.
    void Interrupted();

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
};

// "12.3 MB", "512 bytes": sizes as a person reads them.
std::string SizeText(std::uint64_t bytes);
