// The list a bare program works through, written by the benchmark script: one file per
// line, "server-object|local-path" (the server part may be absent).
#pragma once

#include <string>
#include <vector>

struct BareItem {
    std::string object;  // below the server's base folder, "/" separators
    std::string local;   // below the game folder, "\" separators
};

// Every line of `path`; exits the program with a message when it cannot be read.
std::vector<BareItem> ReadManifest(const char* path);
