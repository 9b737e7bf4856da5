// The driver's pipes: one command per line in, one answer per line out. Plain reads and
// writes on the standard handles, so nothing is held back in a runtime buffer and no
// "\n" becomes "\r\n".
#pragma once

#include <string>

class StdioLines {
public:
    // The next line without its end; false at the end of the input.
    bool ReadLine(std::string& line);
    // Writes `line` and a "\n" at once.
    static void WriteLine(const std::string& line);

private:
    std::string m_pending;
    bool m_ended = false;
};
