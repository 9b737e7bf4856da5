/*
 * Creates the new process first and ends this one only once that has succeeded, so a failed start
 * leaves the caller running.
 */
#include "framework/system/ExecProgram.h"

#include <windows.h>

#include <vector>

#include "framework/system/WinHandles.h"

bool ExecProgram(const std::string& program, const std::string& commandLine)
{
    const std::string application = ".\\" + program;
    // CreateProcessA may write into the command line buffer.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    // CreateProcessA reads up to a terminating zero, which the copied range does not include.
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!::CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &created))
        return false;
    ScopedHandle process(created.hProcess);
    ScopedHandle thread(created.hThread);
    ::ExitProcess(0);
}
