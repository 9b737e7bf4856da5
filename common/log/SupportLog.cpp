#include "common/log/SupportLog.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "common/patchinfo/GameFolderNames.h"
#include "framework/system/WinHandles.h"

namespace {

constexpr char kFullNote[] = "The log is full; later events are not written.";

struct LogState {
    bool begun = false;
    bool full = false;
    std::uint64_t written = 0;
};

LogState& State()
{
    static LogState state;
    return state;
}

// Opened for each line, so that another start (the launcher that the bootstrap starts)
// can rotate it, and the player can open it while the program runs.
bool Append(const std::string& line)
{
    ScopedHandle file(::CreateFileA(PatchInfo::kLog, FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD done = 0;
    return ::WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &done, nullptr) &&
           done == line.size();
}

std::string Stamped(std::string_view text)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    std::string line(stamp);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            line += " / ";
        else
            line += c;
    }
    line += "\r\n";
    return line;
}

}  // namespace

namespace SupportLog {

void Begin(std::string_view program)
{
    for (std::size_t n = PatchInfo::kOldLogs.size(); n-- > 0;) {
        const char* newer = n == 0 ? PatchInfo::kLog : PatchInfo::kOldLogs[n - 1];
        ::MoveFileExA(newer, PatchInfo::kOldLogs[n], MOVEFILE_REPLACE_EXISTING);
    }
    ::DeleteFileA(PatchInfo::kLog);
    State() = LogState{true};
    Write(std::string(program) + " started");
}

void Write(std::string_view text)
{
    LogState& state = State();
    if (!state.begun || state.full)
        return;
    std::string line = Stamped(text);
    if (state.written + line.size() + sizeof kFullNote + 32 > kMaxBytes) {
        state.full = true;
        line = Stamped(kFullNote);
    }
    if (Append(line))
        state.written += line.size();
}

}  // namespace SupportLog
