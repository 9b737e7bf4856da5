// Whether a stream goes to a terminal, where the progress bar is redrawn in place.
#pragma once

#include <cstdio>

bool IsTerminal(std::FILE* stream);
