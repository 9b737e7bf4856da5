/*
 * Turns one line into a command name with its arguments, and an argument into an integer.
 * Splitting accepts every line; only a bad number throws.
 */
#include "tests/driver/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "tests/driver/DriverError.h"

namespace {

std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The test lets start equal the size, so that a trailing separator yields a last empty part:
    // "a", tab, "b", tab gives "a", "b" and "" when empty parts are kept.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (keepEmpty || end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

Command ParseCommand(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    Command command;
    const size_t end = line.find_first_of(" \t");
    command.name = std::string(line.substr(0, end));
    if (end == std::string_view::npos)
        return command;
    const std::string_view rest = line.substr(end + 1);
    // With tabs, an empty field is a real argument (an empty command line, say).
    if (line[end] == '\t' || rest.find('\t') != std::string_view::npos)
        command.args = Split(rest, '\t', true);
    else
        command.args = Split(rest, ' ', false);
    return command;
}

std::int64_t ParseNumber(const std::string& text, std::string_view what)
{
    const char* begin = text.c_str();
    // Base 16 only with "0x": a leading zero must not turn "010" into eight.
    const size_t digits = (!text.empty() && text[0] == '-') ? 1 : 0;
    const bool hex = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, hex ? 16 : 10);
    // An empty text needs its own test, since strtoll would stop at its end and return 0. "-0x10"
    // gives -16, while "12ab" and a bare "0x" stop before the end and are refused.
    if (text.empty() || end != begin + text.size() || errno == ERANGE)
        throw DriverError(std::string(what) + " is not a number: \"" + text + "\"");
    return value;
}
