// File names on Windows: the ANSI code page of the system, which the framework's file
// class speaks. On a Korean system that is code page 949 itself.
#include "publisher/NameCodePage.h"

#include <windows.h>

#include <vector>

namespace NameCodePage {

namespace {

constexpr UINT kKorean = 949;

// From one code page into another through UTF-16; nothing when a character is lost.
std::optional<std::string> Convert(std::string_view text, UINT from, UINT to)
{
    if (text.empty() || from == to)
        return std::string(text);
    const int wide = ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0);
    if (wide <= 0)
        return std::nullopt;
    std::vector<wchar_t> utf16(static_cast<std::size_t>(wide));
    ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), utf16.data(), wide);
    BOOL lost = FALSE;
    const int size = ::WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, utf16.data(), wide, nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost)
        return std::nullopt;
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, utf16.data(), wide, result.data(), size, nullptr, &lost);
    if (lost)
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<std::string> ToCp949(std::string_view nativeName)
{
    return Convert(nativeName, ::GetACP(), kKorean);
}

std::optional<std::string> TreeName(std::string_view cp949Name)
{
    return Convert(cp949Name, kKorean, ::GetACP());
}

}  // namespace NameCodePage
