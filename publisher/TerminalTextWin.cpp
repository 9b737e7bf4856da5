/*
 * Converts text from the ANSI code page to UTF-16 and from there to UTF-8. WriteText chooses by
 * the kind of stream: a console gets the UTF-16 text directly, while a pipe or file gets the UTF-8
 * of ReadableText through the C stream.
 */
#include "publisher/TerminalText.h"

#include <windows.h>

#include <io.h>

#include <vector>

namespace {

std::wstring Wide(std::string_view ansi)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text returns early.
    if (ansi.empty())
        return {};
    // The first call only measures. As the length is passed explicitly, the size includes no
    // terminating zero.
    const int size = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::string ReadableText(std::string_view nativeText)
{
    const std::wstring wide = Wide(nativeText);
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                              nullptr);
    return text;
}

void WriteText(std::FILE* out, std::string_view nativeText)
{
    // WriteConsoleW bypasses the stream's buffer, so text still waiting there has to go out first
    // to keep the order.
    std::fflush(out);
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(out)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, which tells it from a pipe or a file.
    if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        // A console shows every character it is given in UTF-16, whatever its code page.
        const std::wstring wide = Wide(nativeText);
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string text = ReadableText(nativeText);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}
