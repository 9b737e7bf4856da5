// The plain-text log that the studio's support asks a player for: KVL.log in the game
// folder, one line per event (a step, a request, a refusal, a message box, the end), each
// with its local time. Both programs write it; every start keeps the logs of the five
// starts before it (KVL.1.log the newest) and begins a new one. A log stops at 1 MB, so
// that no run can fill the disk. Nothing secret is ever handed to it: the programs send
// no credentials, and a line names a request by its address only. Windows only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SupportLog {

inline constexpr std::uint64_t kMaxBytes = 1 << 20;

// Rotates the logs of the current folder (KVL.log becomes KVL.1.log, ..., KVL.5.log is
// dropped) and begins KVL.log with a line naming `program`. Until it is called, Write
// writes nothing. A log that cannot be written costs the program nothing.
void Begin(std::string_view program);

// One line: the time and `text`, whose line breaks become " / ". Once the log holds
// kMaxBytes, a last line says so and later ones are dropped.
void Write(std::string_view text);

}  // namespace SupportLog
