// The driver's commands: each takes the arguments of one input line and answers one
// JSON object, {"ok":true,...} or {"ok":false,"error":"..."}. README.md lists them.
#pragma once

#include <windows.h>

#include <string>

class ProcessTree;
class BoxWatcher;

struct DriverSession {
    ProcessTree& tree;
    BoxWatcher& boxes;
    ULONGLONG startTick;
    bool quit = false;      // set by "quit"
};

// Runs one command line and returns its answer, never throwing for a bad command.
std::string RunCommand(DriverSession& session, const std::string& line);
