// One command line of the driver's protocol: a name, then its arguments. The arguments
// are separated by tabs when the line holds a tab (so that titles and paths may hold
// blanks), otherwise by blanks (for typing commands by hand).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Command {
    std::string name;
    std::vector<std::string> args;
};

Command ParseCommand(std::string_view line);

// A decimal or 0x-prefixed hexadecimal integer, optionally negative. Throws DriverError
// naming `what` when the text is not one.
std::int64_t ParseNumber(const std::string& text, std::string_view what);
