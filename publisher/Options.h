// The publisher's command line.
#pragma once

#include <optional>
#include <string>

#include "publisher/Prune.h"
#include "publisher/Publisher.h"

struct Options {
    enum class Mode { publish, renew, prune };
    Mode mode = Mode::publish;
    PublishRequest request;
    PruneRequest prune;
    bool help = false;
};

// The first line of the usage text.
inline constexpr char kUsageLine[] = "usage: kvlpublish --tree DIR --build DIR --version N --launcher DIR [options]";

// The usage text.
std::string UsageText();

// Reads the arguments (without the program's name). Throws PublishError with what is
// wrong: an unknown option, a missing value, a value of the wrong form, a required option
// left out or a --trust-from tree that names no trust.
Options ParseOptions(int argc, const char* const* argv);
