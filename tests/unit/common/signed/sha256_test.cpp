// SHA-256 on both of its engines (the processor's SHA instructions and CNG): the standard
// known answers and the padding's edges, fed whole and in odd pieces, and the processor's
// digests held to CNG's on random data of many lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/signed/Sha256.h"
#include "common/signed/Sha256Blocks.h"

namespace {

using Engine = Sha256::Engine;

std::string EngineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::processor ? "processor" : "platform";
}

// Holds every hash of a test to one engine; skips the processor's on a processor without it.
class OnEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::processor && !Sha256Blocks::ProcessorHasShaInstructions())
            GTEST_SKIP() << "this processor has no SHA instructions";
        Sha256::UsePlatformOnly(GetParam() == Engine::platform);
        ASSERT_EQ(Sha256::Chosen(), GetParam());
    }
    void TearDown() override { Sha256::UsePlatformOnly(false); }
};

// Feeds `bytes` in pieces of the sizes of `pieces`, taken in turn; an empty list: whole.
Sha256Digest DigestInPieces(const std::string& bytes, const std::vector<std::size_t>& pieces)
{
    Sha256 hash;
    std::size_t at = 0;
    for (std::size_t turn = 0; at < bytes.size(); ++turn) {
        const std::size_t n = pieces.empty() ? bytes.size() : std::min(pieces[turn % pieces.size()], bytes.size() - at);
        hash.Add(bytes.data() + at, n);
        at += n;
    }
    const auto digest = hash.Finish();
    EXPECT_TRUE(digest);
    return digest.value_or(Sha256Digest{});
}

struct KnownAnswer {
    std::string message;
    const char* digest;
};

const std::vector<KnownAnswer> kKnownAnswers = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    // Around the padding's edges: 55 bytes leave just room for the marker and the length
    // in the last block, 56 do not; 64 and 120 end on or near a block boundary.
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(57, 'a'), "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Whole, byte by byte, and in sizes that straddle the block boundary every way.
const std::vector<std::vector<std::size_t>> kFeeds = {{}, {1}, {3, 61, 1, 64, 7}, {63, 65}, {13, 200, 129}};

TEST_P(OnEngine, GivesTheKnownAnswersHoweverItIsFed)
{
    for (const KnownAnswer& known : kKnownAnswers)
        for (const auto& feed : kFeeds) {
            if (known.message.size() > 100000 && feed.size() == 1 && feed[0] == 1)
                continue; // a million single-byte calls add nothing the others miss
            EXPECT_EQ(DigestHex(DigestInPieces(known.message, feed)), known.digest)
                << known.message.size() << " bytes, " << feed.size() << " piece sizes";
        }
}

TEST_P(OnEngine, IsSpentAfterFinish)
{
    Sha256 hash;
    hash.Add("abc", 3);
    ASSERT_TRUE(hash.Finish());
    EXPECT_FALSE(hash.Finish());
}

INSTANTIATE_TEST_SUITE_P(Sha256, OnEngine, ::testing::Values(Engine::processor, Engine::platform), EngineName);

std::string RandomBytes(std::size_t size, std::uint32_t& state)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state);
    }
    return bytes;
}

TEST(Sha256Engines, TheProcessorsDigestsAreThePlatformsOnRandomData)
{
    if (!Sha256Blocks::ProcessorHasShaInstructions())
        GTEST_SKIP() << "this processor has no SHA instructions";
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (std::size_t n : {1000u, 4095u, 4096u, 65535u, 65536u + 7, (1u << 20) + 33})
        lengths.push_back(n);
    std::uint32_t state = 2463534242u;
    for (const std::size_t length : lengths) {
        // One byte more than asked, so that the processor's loads start at an odd address.
        const std::string buffer = RandomBytes(length + 1, state);
        const std::string bytes = buffer.substr(1);
        const std::vector<std::size_t> feed = {1 + state % 97, 1 + (state >> 8) % 300};
        Sha256::UsePlatformOnly(true);
        const Sha256Digest platform = DigestInPieces(bytes, {});
        Sha256::UsePlatformOnly(false);
        ASSERT_EQ(Sha256::Chosen(), Engine::processor);
        Sha256 odd;
        odd.Add(buffer.data() + 1, length);
        EXPECT_EQ(odd.Finish(), platform) << length << " bytes from an odd address";
        EXPECT_EQ(DigestInPieces(bytes, feed), platform) << length << " bytes in pieces";
    }
}

} // namespace
