/*
 * Drives a patch cycle step by step against published trees and reads back what happened from the
 * request logs, the recorded view and the cycle's file list. A test enters a GameFolder, points a
 * cycle at a tree with PointAt, runs it with RunSteps and then checks the trail, the list and the
 * counters. Hosts, log paths and the served root are looked up through Env.
 */
#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "launcher/patch/progress/DownloadProgress.h"

std::string NginxHost() { return Env("KVL_TEST_NGINX_HOST"); }
std::string FaultHost() { return Env("KVL_TEST_FAULT_HOST"); }
std::string ServedFile(const std::string& relative) { return Env("KVL_TEST_NGINX_ROOT") + "\\" + relative; }

std::string ListHeader(int version)
{
    return "[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n" + std::to_string(version) + "\r\n[DELETEFILES]\r\n[ALLFILES]\r\n";
}

int CountRequests(const std::string& log, const std::string& target)
{
    const std::string text = ReadWhole(log).value_or("");
    // The trailing space ends the target, so a request for a.dat.zip is not counted as one for
    // a.dat; the check in the loop accepts only matches at the start of a line.
    const std::string request = "GET " + target + " ";
    int count = 0;
    for (std::size_t at = text.find(request); at != std::string::npos; at = text.find(request, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            ++count;
    return count;
}

int NginxRequests(const std::string& target) { return CountRequests(Env("KVL_TEST_NGINX_LOG"), target); }
int FaultRequests(const std::string& target) { return CountRequests(Env("KVL_TEST_FAULT_LOG"), target); }

bool RecordingView::EverShowed(const std::string& text) const
{
    return std::find(statusTexts.begin(), statusTexts.end(), text) != statusTexts.end();
}

GameFolder::GameFolder()
{
    WriteWhole("KVL.dat", "version = 1.0\r\n");
    // This global outlives a test, so it is reset here lest the percentage left by one test affect
    // the next.
    g_nLastPercent = 0;
}

CycleConfig NginxTree(const std::string& tree) { return TreeConfig(NginxHost(), tree); }

void PointAt(PatchCycle& cycle, const std::string& tree) { cycle.InitServerStrings(NginxTree(tree)); }

std::vector<int> RunSteps(PatchCycle& cycle, std::optional<int> stopBefore)
{
    std::vector<int> trail{cycle.CurrentStep()};
    // Far more steps than any list here has lines: a cycle that never ends fails here.
    for (int calls = 0; cycle.CurrentStep() != PatchCycle::STEP_STOPPED && calls < 100000; ++calls) {
        // Checked before the step runs, so stopBefore ends the trail without having been run; if
        // it is already the current step, nothing runs.
        if (stopBefore && cycle.CurrentStep() == *stopBefore)
            break;
        cycle.RunPatchStep(cycle.CurrentStep());
        if (cycle.CurrentStep() != trail.back())
            trail.push_back(cycle.CurrentStep());
    }
    return trail;
}

std::vector<std::string> ListedPaths(const PatchCycle& cycle)
{
    std::vector<std::string> paths;
    for (const auto& entry : cycle.Files())
        paths.push_back(entry->m_strLocalPath);
    return paths;
}

void ExpectCountersMatchList(const PatchCycle& cycle)
{
    std::uint32_t total = 0;
    for (const auto& entry : cycle.Files())
        total += entry->m_nDownloadSize;
    EXPECT_EQ(cycle.FileCount(), cycle.Files().size());
    EXPECT_EQ(cycle.TotalBytes(), total);
}
