// The transfer line of a download-and-apply pass, from its first archive to its end:
// the engine's figures (PassRate) on the clock, to the view.
#pragma once

#include <cstdint>

#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/progress/PassRate.h"

class PassRateLine {
public:
    explicit PassRateLine(PatchView& view) noexcept : m_view(view) {}

    // A pass of `totalBytes` of archives begins.
    void Begin(std::uint64_t totalBytes);
    // `passBytes` of the pass's archives have arrived; nothing between passes.
    void Report(std::uint64_t passBytes);
    // The pass ended, however: the line goes, what it said is no longer true.
    void End();

private:
    PatchView& m_view;
    PassRate m_rate;
    bool m_bActive = false;
};
