// Making a delta and applying it in memory: what comes out is the new file exactly, or
// the decoder says the delta is unusable; never a file of other bytes that passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/delta/DeltaDecoder.h"
#include "common/delta/DeltaLimits.h"
#include "common/delta/MakeDelta.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Random(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(generator());
    return bytes;
}

// `base` with `count` runs of 64 random bytes written over it, spread evenly.
Bytes Edited(Bytes base, int count, unsigned seed)
{
    const Bytes noise = Random(64 * static_cast<std::size_t>(count), seed);
    for (int i = 0; i < count && !base.empty(); ++i) {
        const std::size_t at = (base.size() / static_cast<std::size_t>(count)) * static_cast<std::size_t>(i);
        for (std::size_t k = 0; k < 64 && at + k < base.size(); ++k)
            base[at + k] = noise[64 * static_cast<std::size_t>(i) + k];
    }
    return base;
}

Bytes Make(const Bytes& from, const Bytes& to, int level = 3)
{
    const auto delta = MakeDelta({from.data(), from.size()}, {to.data(), to.size()}, level);
    EXPECT_TRUE(delta.has_value());
    return delta.value_or(Bytes{});
}

// Applies `delta` to `from` into a room of `roomSize`, fed `piece` bytes at a time.
struct Applied {
    DeltaDecoder::State state;
    Bytes out;
};
Applied Apply(const Bytes& from, const Bytes& delta, std::size_t roomSize, std::size_t piece)
{
    Bytes room(roomSize);
    DeltaDecoder decoder(from.data(), from.size(), room.data(), room.size());
    for (std::size_t at = 0; at < delta.size(); at += piece) {
        const std::size_t n = std::min(piece, delta.size() - at);
        if (decoder.Feed(delta.data() + at, n) == DeltaDecoder::State::damaged)
            break;
    }
    return {decoder.Current(), room};
}

struct RoundTrip {
    const char* name;
    Bytes from;
    Bytes to;
    double maxShare;  // the delta's size at most this share of the new file's (0: no bound)
};

const Bytes kBase = Random(1 << 20, 1);

TEST(DeltaCodec, MakesTheNewFileFromTheOld)
{
    Bytes grown = kBase;
    const Bytes tail = Random(100000, 7);
    grown.insert(grown.begin() + 300000, tail.begin(), tail.end());
    const RoundTrip cases[] = {
        {"same bytes", kBase, kBase, 0.01},
        {"1 % changed in 160 places", kBase, Edited(kBase, 160, 2), 0.05},
        {"100 KB inserted in the middle", kBase, grown, 0.12},
        {"no old file", {}, Random(5000, 3), 0},
        {"new file empty", kBase, {}, 0},
        {"both empty", {}, {}, 0},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes delta = Make(c.from, c.to);
        if (c.maxShare > 0) {
            EXPECT_LE(static_cast<double>(delta.size()), c.maxShare * static_cast<double>(c.to.size()));
        }
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{777}}) {
            const Applied applied = Apply(c.from, delta, c.to.size(), piece);
            EXPECT_EQ(applied.state, DeltaDecoder::State::done);
            EXPECT_EQ(applied.out, c.to);
        }
    }
}

TEST(DeltaCodec, RefusesEveryDeltaThatDoesNotMakeTheListedFile)
{
    const Bytes to = Edited(kBase, 40, 4);
    const Bytes delta = Make(kBase, to);
    Bytes flipped = delta;
    flipped[flipped.size() / 2] ^= 0x40;
    Bytes trailing = delta;
    trailing.push_back(0);
    const Bytes cut(delta.begin(), delta.end() - 10);
    const Bytes otherOld = Edited(kBase, 40, 5);

    struct Case {
        const char* name;
        const Bytes& from;
        const Bytes& delta;
        std::size_t room;
        DeltaDecoder::State expected;
        std::size_t piece = 4096;
    };
    const Case cases[] = {
        {"a byte flipped", kBase, flipped, to.size(), DeltaDecoder::State::damaged},
        {"bytes after the frame", kBase, trailing, to.size(), DeltaDecoder::State::damaged},
        {"bytes after the frame, fed after it ended", kBase, trailing, to.size(), DeltaDecoder::State::damaged,
         delta.size()},
        {"cut short", kBase, cut, to.size(), DeltaDecoder::State::more},
        {"another old file", otherOld, delta, to.size(), DeltaDecoder::State::damaged},
        {"listed smaller", kBase, delta, to.size() - 1, DeltaDecoder::State::damaged},
        {"listed larger", kBase, delta, to.size() + 1, DeltaDecoder::State::damaged},
        {"not a delta", kBase, kBase, to.size(), DeltaDecoder::State::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Apply(c.from, c.delta, c.room, c.piece).state, c.expected);
    }
}

// At the publisher's level zstd matches only what its tables index of the old file: a pack
// larger than they reach by default must still find its start in the old one.
TEST(DeltaCodec, FindsTheWholeOfALargeOldFileAtThePublishersLevel)
{
    constexpr std::size_t kSize = 80u << 20;
    Bytes from(kSize);
    std::mt19937_64 generator(9);
    for (std::size_t at = 0; at < kSize; at += 8) {
        const std::uint64_t word = generator();
        std::memcpy(from.data() + at, &word, 8);
    }
    Bytes to = from;
    const Bytes record = Random(64 << 10, 10);
    std::copy(record.begin(), record.end(), to.begin() + (1 << 20));
    const Bytes delta = Make(from, to, kDeltaLevel);
    EXPECT_LE(delta.size(), to.size() / 100);
    EXPECT_EQ(Apply(from, delta, to.size(), 1 << 20).out, to);
}

TEST(DeltaCodec, MakesNoDeltaForFilesAboveTheLimit)
{
    // The sizes are refused before a byte is read.
    const unsigned char byte = 0;
    const DeltaInput small{&byte, 1};
    const DeltaInput large{&byte, static_cast<std::size_t>(Delta::kMaxFileBytes + 1)};
    EXPECT_FALSE(MakeDelta(large, small, 3));
    EXPECT_FALSE(MakeDelta(small, large, 3));
}

} // namespace
