// The SHA-256 compression on the processor's SHA instructions, and whether this processor
// has them. Windows only (x86).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Sha256Blocks {

inline constexpr std::size_t kBlockBytes = 64;

// The state before the first block (the initial hash value H(0)), a to h.
inline constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// True when the processor runs the SHA extensions and the SSSE3 and SSE4.1 instructions
// the compression needs around them. Asked once; the answer never changes in a process.
bool ProcessorHasShaInstructions();

// Folds `count` 64-byte blocks at `blocks` into `state` (a to h). Only when
// ProcessorHasShaInstructions(): on any other processor it faults.
void CompressWithShaInstructions(std::uint32_t state[8], const unsigned char* blocks, std::size_t count);

} // namespace Sha256Blocks
