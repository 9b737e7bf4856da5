// The publisher's command line.
#pragma once

#include <optional>
#include <string>

#include "publisher/Publisher.h"

struct Options {
    PublishRequest request;
    bool help = false;
};

// The usage text.
std::string UsageText();

// Reads the arguments (without the program's name). Throws PublishError with what is
// wrong: an unknown option, a missing value or a required option left out.
Options ParseOptions(int argc, const char* const* argv);
