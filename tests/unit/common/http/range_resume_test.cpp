/*
 * Tests the arithmetic and rules of resuming a download over HTTP byte ranges, with literal header
 * texts and no network. The functions follow the course of one resumed request: the headers that
 * ask for the missing bytes, the version name taken from an answer, the parsing of its
 * Content-Range, and the verdict whether its body may be joined to the kept part. The two
 * table-driven suites run one test per row; the others hold a few direct checks.
 */
#include "common/http/RangeResume.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// A kept part of 1000 bytes of a noted body of 5000.
const ResumeNote kNote{5000, "\"v1\""};
// With the note's 5000 bytes this fixes the one good range: bytes 0 to 999 are kept, so the rest
// is 1000-4999, which is 4000 bytes.
constexpr std::uint64_t kKept = 1000;

// The rows fill these fields by position, so a new field must be added at the same place in each
// row.
struct AnswerCase {
    const char* name;
    int status;
    std::optional<std::uint64_t> contentLength;
    const char* contentRange;
    const char* validator;
    RangeAnswer expected;
};

class JudgeRangeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(JudgeRangeAnswerTest, OnlyTheRestOfTheNotedBodyContinuesIt)
{
    const AnswerCase& c = GetParam();
    // The braces build the answer in the order status, length, range, version; the kept size and
    // the note stay the same for each row.
    EXPECT_EQ(JudgeRangeAnswer({c.status, c.contentLength, c.contentRange, c.validator}, kKept, kNote), c.expected);
}

// A 206 continues only if start, end, whole length and version all fit the note, and a stated
// length must agree too: 3999 fails because 1000-4999 holds 4000 bytes. A 200 is a whole body
// whatever its version. A 416 leads to a new start, not to failure.
INSTANTIATE_TEST_SUITE_P(
    Answers, JudgeRangeAnswerTest,
    ::testing::Values(
        AnswerCase{"TheRest", 206, 4000, "bytes 1000-4999/5000", "\"v1\"", RangeAnswer::continues},
        AnswerCase{"TheRestWithoutLength", 206, std::nullopt, "bytes 1000-4999/5000", "\"v1\"",
                   RangeAnswer::continues},
        AnswerCase{"WholeBodyInstead", 200, 5000, "", "\"v1\"", RangeAnswer::wholeBody},
        AnswerCase{"ChangedBodyInstead", 200, 7000, "", "\"v2\"", RangeAnswer::wholeBody},
        AnswerCase{"StartsElsewhere", 206, 5000, "bytes 0-4999/5000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"StartsLater", 206, 3000, "bytes 2000-4999/5000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"EndsEarly", 206, 3000, "bytes 1000-3999/5000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"OtherWholeLength", 206, 5000, "bytes 1000-5999/6000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"LengthDisagrees", 206, 3999, "bytes 1000-4999/5000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"OtherVersion", 206, 4000, "bytes 1000-4999/5000", "\"v2\"", RangeAnswer::startAgain},
        AnswerCase{"NoVersion", 206, 4000, "bytes 1000-4999/5000", "", RangeAnswer::startAgain},
        AnswerCase{"NoRange", 206, 4000, "", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"UnknownWholeLength", 206, 4000, "bytes 1000-4999/*", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"NotSatisfiable", 416, 0, "bytes */5000", "\"v1\"", RangeAnswer::startAgain},
        AnswerCase{"NotFound", 404, 9, "", "", RangeAnswer::failed},
        AnswerCase{"ServerError", 500, 9, "", "", RangeAnswer::failed}),
    [](const auto& info) { return std::string(info.param.name); });

struct ContentRangeCase {
    const char* text;
    bool valid;
    std::uint64_t first, last, length;
};

class ParseContentRangeTest : public ::testing::TestWithParam<ContentRangeCase> {};

TEST_P(ParseContentRangeTest, ReadsOnlyAWholeByteRange)
{
    const ContentRangeCase& c = GetParam();
    const auto range = ParseContentRange(c.text);
    ASSERT_EQ(range.has_value(), c.valid) << c.text;
    // A rejected text yields an empty optional, which must not be dereferenced; the zeros in those
    // rows are fillers.
    if (!c.valid)
        return;
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(range->length, c.length);
}

// Both ends are inclusive, so 0-0/1 is one byte and 0-100/100 runs one past the end. Blanks are
// accepted around the text but not inside it. The 5000000000 row needs more than 32 bits, and the
// twenty nines exceed 64.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseContentRangeTest,
    ::testing::Values(ContentRangeCase{"bytes 0-0/1", true, 0, 0, 1},
                      ContentRangeCase{" bytes 188743680-209715199/209715200 ", true, 188743680, 209715199, 209715200},
                      ContentRangeCase{"bytes 5000000000-5000000001/5000000002", true, 5000000000, 5000000001,
                                       5000000002},
                      ContentRangeCase{"bytes */5000", false, 0, 0, 0}, ContentRangeCase{"bytes 1000-4999/*", false, 0, 0, 0},
                      ContentRangeCase{"bytes 10-5/100", false, 0, 0, 0}, ContentRangeCase{"bytes 0-100/100", false, 0, 0, 0},
                      ContentRangeCase{"items 0-1/2", false, 0, 0, 0}, ContentRangeCase{"bytes -1-5/10", false, 0, 0, 0},
                      ContentRangeCase{"bytes 1-5/10x", false, 0, 0, 0}, ContentRangeCase{"bytes 1 -5/10", false, 0, 0, 0},
                      ContentRangeCase{"bytes 99999999999999999999-1/2", false, 0, 0, 0}, ContentRangeCase{"", false, 0, 0, 0}));

TEST(AnswerValidatorTest, NamesTheVersionByAStrongETagOrElseTheDate)
{
    const char* date = "Tue, 22 Dec 2026 23:26:00 GMT";
    EXPECT_EQ(AnswerValidator("\"5f3a-30d40\"", date), "\"5f3a-30d40\"");
    EXPECT_EQ(AnswerValidator(" \"x\" ", ""), "\"x\"");
    // A weak ETag cannot name a byte range.
    EXPECT_EQ(AnswerValidator("W/\"5f3a\"", date), date);
    // With a weak ETag and no date nothing names the version, and the result is empty.
    EXPECT_EQ(AnswerValidator("W/\"5f3a\"", ""), "");
    EXPECT_EQ(AnswerValidator("", ""), "");
}

TEST(RangeRequestHeadersTest, AsksForTheRestOfTheNotedVersion)
{
    // The kept bytes are numbered 0 to 188743679, so the first one asked for equals the kept size.
    // The range is left open, and the noted length does not appear in the headers.
    EXPECT_EQ(RangeRequestHeaders(188743680, ResumeNote{209715200, "\"v1\""}),
              "Range: bytes=188743680-\r\nIf-Range: \"v1\"\r\n");
}

} // namespace
