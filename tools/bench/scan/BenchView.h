// The panel of the patch benchmarks: it shows nothing and never quits, and keeps the last
// status text, by which a benchmark tells how its run ended, and the messages.
#pragma once

#include <string>
#include <vector>

#include "launcher/patch/cycle/PatchView.h"

class BenchView final : public PatchView {
public:
    void SetStatusText(const std::string& text) override { status = text; }
    void SetPercentText(const std::string&) override {}
    void ShowPercent(bool) override {}
    void ShowNow() override {}
    void SetFileProgress(int) override {}
    void SetTotalProgress(int) override {}
    void EnableCommands(bool) override {}
    void OfferRecheck() override {}
    void SetRateText(const std::string&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool PumpWaitingMessages() override { return true; }

    std::string status;
    std::vector<std::string> messages;
};
