// The five time zones of the options window's Standard Time list, in list order, with the
// pair of values the game reads for each.
#pragma once

struct StandardTimeRow {
    const char* text;     // the list's text
    int localTime;        // `LocalTime`: the row's 1-based position
    int timeOffset;       // `TimeOffset`: hours ahead of US Eastern Standard time
};

constexpr int kStandardTimeRows = 5;

// The row at `position`; a position outside 0 to 4 gives the row of position 0.
const StandardTimeRow& StandardTimeAt(int position) noexcept;
