#include "common/delta/DeltaWindow.h"

#include <zstd.h>

int Delta::WindowLog(std::uint64_t oldSize, std::uint64_t newSize) noexcept
{
    const std::uint64_t span = oldSize + newSize;
    int log = ZSTD_WINDOWLOG_MIN;
    while (log < kMaxWindowLog && (std::uint64_t{1} << log) < span)
        ++log;
    return log;
}
