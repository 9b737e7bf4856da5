// The compression with SHA256RNDS2, SHA256MSG1 and SHA256MSG2. This file alone is built
// with the instruction sets it names (see CMakeLists.txt), so it includes nothing that
// the rest of the program could take an inline function from.
#include "common/signed/Sha256Blocks.h"

#include <immintrin.h>

namespace {

alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The message is big-endian words; the lanes hold them in the processor's order.
inline __m128i LoadWords(const unsigned char* at, __m128i byteSwap)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), byteSwap);
}

// Four rounds with the schedule words `words` (W[t] in the lowest lane). The instruction
// takes the state as the halves ABEF and CDGH and does two rounds on the low two lanes of
// W+K; after two rounds the old ABEF is the new CDGH, so the halves trade places twice.
inline void FourRounds(__m128i& abef, __m128i& cdgh, __m128i words, int group)
{
    __m128i wk = _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants) + group));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
    wk = _mm_shuffle_epi32(wk, 0x0E);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
}

// W[t..t+3] from the four groups before it, oldest first:
// W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16].
inline __m128i NextWords(__m128i w0, __m128i w1, __m128i w2, __m128i w3)
{
    const __m128i withS0 = _mm_sha256msg1_epu32(w0, w1);            // W[t-16] + s0(W[t-15])
    const __m128i minus7 = _mm_alignr_epi8(w3, w2, 4);               // W[t-7..t-4]
    return _mm_sha256msg2_epu32(_mm_add_epi32(withS0, minus7), w3);  // + s1(W[t-2])
}

} // namespace

void Sha256Blocks::CompressWithShaInstructions(std::uint32_t state[8], const unsigned char* blocks,
                                               std::size_t count)
{
    const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);

    // The state a..h as the lanes the instructions want, lowest lane first:
    // ABEF = (F, E, B, A), CDGH = (H, G, D, C).
    const __m128i badc = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);

    for (; count > 0; --count, blocks += kBlockBytes) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i w0 = LoadWords(blocks, byteSwap);
        __m128i w1 = LoadWords(blocks + 16, byteSwap);
        __m128i w2 = LoadWords(blocks + 32, byteSwap);
        __m128i w3 = LoadWords(blocks + 48, byteSwap);
        // Sixteen groups of four rounds; each group's words replace the oldest of the four
        // kept, which the last group needs no more.
        for (int group = 0; group < 16; group += 4) {
            FourRounds(abef, cdgh, w0, group);
            if (group < 12)
                w0 = NextWords(w0, w1, w2, w3);
            FourRounds(abef, cdgh, w1, group + 1);
            if (group < 12)
                w1 = NextWords(w1, w2, w3, w0);
            FourRounds(abef, cdgh, w2, group + 2);
            if (group < 12)
                w2 = NextWords(w2, w3, w0, w1);
            FourRounds(abef, cdgh, w3, group + 3);
            if (group < 12)
                w3 = NextWords(w3, w0, w1, w2);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i abfe = _mm_shuffle_epi32(abef, 0x1B);  // (A, B, E, F)
    const __m128i ghcd = _mm_shuffle_epi32(cdgh, 0xB1);  // (G, H, C, D)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(abfe, ghcd, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(ghcd, abfe, 8));
}
