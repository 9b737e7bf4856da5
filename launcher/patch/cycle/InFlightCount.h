// How many archives the download-and-apply pass keeps in flight: the build's setting,
// unless the environment variable KVL_DOWNLOADS_IN_FLIGHT asks for fewer (the tests' knob
// to run the same build one at a time; it can never raise the count). Windows only.
#pragma once

#include <cstddef>

std::size_t DownloadsInFlightCount();
