// File names between the platform's own bytes and code page 949, the code page of the
// update list, the archives' stored names and the player's game folder. One backend per
// platform: iconv from UTF-8 on the host, the ANSI code page on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NameCodePage {

// The name in code page 949; nothing when a character has no place there. ASCII stays
// as it is.
std::optional<std::string> ToCp949(std::string_view nativeName);

// The name under which a file of the published tree is created, from its code-page-949
// name: the server finds it under the bytes the launcher asks for. Nothing when this
// system cannot name it.
std::optional<std::string> TreeName(std::string_view cp949Name);

}  // namespace NameCodePage
