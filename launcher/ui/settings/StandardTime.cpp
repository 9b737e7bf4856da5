/*
 * Holds the fixed time zone rows and returns them by 0-based position, with the first row as the
 * fallback.
 */
#include "launcher/ui/settings/StandardTime.h"

namespace {
constexpr StandardTimeRow kRows[kStandardTimeRows] = {
    {"Eastern Standard", 1, 0},
    {"Eastern Daylight", 2, 1},
    {"Central European", 3, 6},
    {"Brasilia", 4, 2},
    {"Brasilia Summer", 5, 3},
};
}

const StandardTimeRow& StandardTimeAt(int position) noexcept
{
    return position >= 0 && position < kStandardTimeRows ? kRows[position] : kRows[0];
}
