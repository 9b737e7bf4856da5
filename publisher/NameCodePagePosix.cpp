// File names on the host: UTF-8, converted with iconv. The published tree is named in
// code page 949 bytes, which is what nginx finds for the launcher's requests.
#include "publisher/NameCodePage.h"

#include <iconv.h>

#include <memory>

namespace NameCodePage {

namespace {

struct IconvCloser {
    void operator()(void* cd) const noexcept { ::iconv_close(static_cast<iconv_t>(cd)); }
};

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

std::optional<std::string> ToCp949(std::string_view nativeName)
{
    if (IsAscii(nativeName))
        return std::string(nativeName);
    const std::unique_ptr<void, IconvCloser> cd(::iconv_open("CP949", "UTF-8"));
    if (cd.get() == reinterpret_cast<void*>(-1))
        return std::nullopt;
    std::string in(nativeName);
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (::iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::string> TreeName(std::string_view cp949Name)
{
    return std::string(cp949Name);
}

}  // namespace NameCodePage
