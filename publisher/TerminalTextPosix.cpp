/*
 * Passes on the bytes that form UTF-8 sequences and writes each other byte as an escape.
 * ReadableText asks SequenceLength at every position whether a sequence starts there. WriteText
 * sends the result to the stream, whether terminal or log.
 */
#include "publisher/TerminalText.h"

namespace {

// The length of the UTF-8 sequence at `text[at]`, or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The top bits of the first byte give the length: 0xC3 starts two bytes, 0xE2 three. A
    // continuation byte such as 0x80 starts none.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

std::string ReadableText(std::string_view nativeText)
{
    std::string text;
    text.reserve(nativeText.size());
    for (std::size_t at = 0; at < nativeText.size();) {
        const std::size_t length = SequenceLength(nativeText, at);
        if (length > 0) {
            text.append(nativeText.substr(at, length));
            at += length;
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        // Only one byte is consumed, so a readable character right after a bad byte is kept: 0xFF
        // and "a" become "\xffa".
        const auto byte = static_cast<unsigned char>(nativeText[at++]);
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

void WriteText(std::FILE* out, std::string_view nativeText)
{
    const std::string text = ReadableText(nativeText);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}
