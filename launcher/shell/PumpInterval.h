// How often the launcher's pump looks at its window's queue while a cycle runs: a quarter
// of a display frame. The cycle asks far more often (after every read and every line);
// nothing the player does or sees needs an answer sooner. Portable.
#pragma once

inline constexpr unsigned kPumpIntervalMs = 4;
