// The status line while the update list is scanned. Portable.
#pragma once

#include <string>
#include <string_view>

// "Check Files.. " followed by the local path, or by its last 30 characters when it is
// longer, so that the line fits the panel.
std::string ScanStatusText(std::string_view localPath);
// The same text written over `text`, which keeps its storage: the scan shows one per entry.
void WriteScanStatusText(std::string_view localPath, std::string& text);
