#include "common/http/RangeResume.h"

#include <charconv>

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusPartial = 206;
constexpr int kStatusRangeNotSatisfiable = 416;

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A whole decimal number, nothing before or after it.
std::optional<std::uint64_t> Decimal(std::string_view text)
{
    std::uint64_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string AnswerValidator(std::string_view etag, std::string_view lastModified)
{
    etag = Trimmed(etag);
    if (etag.size() >= 2 && etag.front() == '"' && etag.back() == '"')
        return std::string(etag);
    return std::string(Trimmed(lastModified));
}

std::string RangeRequestHeaders(std::uint64_t offset, const ResumeNote& note)
{
    return "Range: bytes=" + std::to_string(offset) + "-\r\nIf-Range: " + note.validator + "\r\n";
}

std::optional<ContentRange> ParseContentRange(std::string_view text)
{
    text = Trimmed(text);
    constexpr std::string_view kUnit = "bytes ";
    if (text.substr(0, kUnit.size()) != kUnit)
        return std::nullopt;
    text.remove_prefix(kUnit.size());
    const auto dash = text.find('-');
    const auto slash = text.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    const auto first = Decimal(text.substr(0, dash));
    const auto last = Decimal(text.substr(dash + 1, slash - dash - 1));
    const auto length = Decimal(text.substr(slash + 1));
    if (!first || !last || !length || *first > *last || *last >= *length)
        return std::nullopt;
    return ContentRange{*first, *last, *length};
}

RangeAnswer JudgeRangeAnswer(const RangeAnswerHeads& answer, std::uint64_t offset, const ResumeNote& note)
{
    switch (answer.status) {
    case kStatusOk:
        return RangeAnswer::wholeBody;
    case kStatusRangeNotSatisfiable:
        return RangeAnswer::startAgain;
    case kStatusPartial:
        break;
    default:
        return RangeAnswer::failed;
    }
    // Only the rest of the very body that was noted continues it: from the byte asked
    // for to the noted end, of the noted version. Anything else would splice two bodies.
    const auto range = ParseContentRange(answer.contentRange);
    const bool rest = range && range->first == offset && range->length == note.length &&
                      range->last + 1 == note.length;
    const bool sameLength = !answer.contentLength || (range && *answer.contentLength == note.length - offset);
    const bool sameVersion = answer.validator == note.validator;
    return rest && sameLength && sameVersion ? RangeAnswer::continues : RangeAnswer::startAgain;
}
