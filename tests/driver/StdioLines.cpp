/*
 * Cuts standard input into lines and writes answers straight to standard output. ReadLine serves
 * lines from m_pending first and reads more only when no full line is left there, so one read may
 * feed several calls.
 */
#include "tests/driver/StdioLines.h"

#include <windows.h>

bool StdioLines::ReadLine(std::string& line)
{
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (m_ended) {
            // A last line without its end still counts.
            line = std::move(m_pending);
            // A moved-from string has no promised content; once emptied, it makes the next call
            // return false.
            m_pending.clear();
            return !line.empty();
        }
        char buffer[4096];
        DWORD got = 0;
        if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) || got == 0)
            m_ended = true;
        m_pending.append(buffer, got);
    }
}

void StdioLines::WriteLine(const std::string& line)
{
    const std::string out = line + "\n";
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    size_t done = 0;
    // One write may take fewer bytes than offered, so the rest is offered again until a write
    // fails.
    while (done < out.size()) {
        DWORD wrote = 0;
        if (!::WriteFile(output, out.data() + done, static_cast<DWORD>(out.size() - done), &wrote, nullptr) || wrote == 0)
            return;
        done += wrote;
    }
}
