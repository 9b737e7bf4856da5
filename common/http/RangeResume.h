// Continuing a download that an earlier attempt left part-way: what the server said about
// the whole body, the request for the rest, and what the answer to it allows. Portable.
//
// The rest is asked for with "Range: bytes=N-" and "If-Range" naming the body as it was
// first served, so that a server whose file changed in between answers with the whole
// new body instead of a piece of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the server said about a whole body: its length and the validator that names
// this version of it (a strong ETag, or else the Last-Modified date).
struct ResumeNote {
    std::uint64_t length = 0;
    std::string validator;

    bool operator==(const ResumeNote&) const = default;
};

// The validator of an answer from its ETag and Last-Modified headers (empty when it has
// none): a strong ETag, or else the date. A weak ETag ("W/...") cannot name a byte range,
// so If-Range may not carry it.
std::string AnswerValidator(std::string_view etag, std::string_view lastModified);

// The request's extra header lines (each ending in CR LF) that ask for the body from byte
// `offset` on, if it is still the body `note` describes.
std::string RangeRequestHeaders(std::uint64_t offset, const ResumeNote& note);

// What the answer to such a request allows.
enum class RangeAnswer {
    continues,   // 206 with exactly the rest of the noted body: append it
    wholeBody,   // 200: the whole body, from its first byte; what was kept is replaced
    startAgain,  // the kept part cannot be continued (416, a 206 of another range, length
                 // or validator); ask again for the whole body
    failed,      // any other status: the download fails, the kept part stays
};

struct RangeAnswerHeads {
    int status = 0;
    std::optional<std::uint64_t> contentLength;
    std::string_view contentRange; // empty when the answer has none
    std::string_view validator;    // AnswerValidator of the answer
};

RangeAnswer JudgeRangeAnswer(const RangeAnswerHeads& answer, std::uint64_t offset, const ResumeNote& note);

// "bytes FIRST-LAST/LENGTH" of a Content-Range header; empty for any other form
// ("bytes */LENGTH", an unknown length "*", other units, junk).
struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t length = 0;
};
std::optional<ContentRange> ParseContentRange(std::string_view text);
