// UTF-8 on the pipes, UTF-16 towards Windows. Commands arrive as UTF-8 so that Korean
// titles and paths survive the trip; every text read from a window goes out as UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string Utf8FromWide(std::wstring_view text);
// Invalid UTF-8 becomes U+FFFD; the conversion never fails.
std::wstring WideFromUtf8(std::string_view text);
