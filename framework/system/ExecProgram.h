// Replacing the running program by another, in the manner of the runtime's exec call:
// the new process is created with the given command line, inheriting handles, the
// environment and the current folder, and this process ends at once with exit code 0,
// without closing windows or running destructors.
#pragma once

#include <string>

// `program` is a bare file name, looked up in the current folder only (".\" is put in
// front of it). Returns only when the process could not be created (missing file, not a
// program): false.
bool ExecProgram(const std::string& program, const std::string& commandLine);
