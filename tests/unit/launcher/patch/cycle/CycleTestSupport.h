// What the patch cycle's component tests share: a scratch game folder as the current
// folder, a view that records what the panel would show, the cycle pointed at one of
// the published trees, and the servers' request logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/patch/cycle/PatchCycle.h"
#include "launcher/patch/cycle/PatchView.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/unit/launcher/patch/cycle/TreeConfig.h"

std::string NginxHost();
std::string FaultHost();
// A file of the trees nginx serves, by its path below the root ("\" separators).
std::string ServedFile(const std::string& relative);

// An applied update list whose header says `version`.
std::string ListHeader(int version);

// How often the log at `log` (a request line per request, as both servers write them)
// holds a GET of `target` ("/decide15/.../Version.dat").
int CountRequests(const std::string& log, const std::string& target);
int NginxRequests(const std::string& target);
int FaultRequests(const std::string& target);

// The panel as the player would see it.
class RecordingView final : public PatchView {
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void SetPercentText(const std::string& text) override { percentText = text; }
    void ShowPercent(bool show) override { percentShown = show; }
    void ShowNow() override {}
    void SetFileProgress(int percent) override { fileBar = percent; }
    void SetTotalProgress(int percent) override { totalBar = percent; }
    void EnableCommands(bool enable) override { commandsEnabled = enable; }
    void OfferRecheck() override { recheckOffered = true; }
    void SetRateText(const std::string&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Reports quitting from call number quitAtPump on (0: never).
    bool PumpWaitingMessages() override { return quitAtPump == 0 || ++pumps < quitAtPump; }

    std::string Status() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }
    bool EverShowed(const std::string& text) const;

    std::vector<std::string> statusTexts;
    std::vector<std::string> messages;  // the message boxes' texts, oldest first
    std::string percentText;
    bool percentShown = true;
    int fileBar = -1;
    int totalBar = -1;
    std::optional<bool> commandsEnabled;
    bool recheckOffered = false;
    int quitAtPump = 0;
    int pumps = 0;
};

// A fresh, empty game folder, made the current folder while the object lives; removed
// afterwards. It holds "KVL.dat" with "version = 1.0", which every tree publishes, so
// that no test refreshes KVL.exe unless it means to.
class GameFolder {
public:
    GameFolder();

private:
    ScratchFolder m_folder{ScratchFolder::Current::Enter};
};

// The configuration of the tree `tree` on nginx, and `cycle` pointed at it.
CycleConfig NginxTree(const std::string& tree);
void PointAt(PatchCycle& cycle, const std::string& tree);

// Runs steps from the cycle's current one until it stops, or until it is about to run
// `stopBefore`. Returns the steps it passed through, each run of equal steps once,
// ending with the step it stopped at.
std::vector<int> RunSteps(PatchCycle& cycle, std::optional<int> stopBefore = std::nullopt);

// The local paths of the cycle's list of files to fetch, in list order.
std::vector<std::string> ListedPaths(const PatchCycle& cycle);

// Checks that the counters describe exactly what m_vecFiles holds.
void ExpectCountersMatchList(const PatchCycle& cycle);
