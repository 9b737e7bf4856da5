#include "common/signed/Sha256Blocks.h"

#include <intrin.h>

namespace {

// CPUID's feature bits (Intel's Software Developer's Manual, volume 2, CPUID).
constexpr int kLeaf1EcxSsse3 = 1 << 9;
constexpr int kLeaf1EcxSse41 = 1 << 19;
constexpr int kLeaf7EbxSha = 1 << 29;

bool AskProcessor()
{
    int registers[4] = {}; // eax, ebx, ecx, edx
    __cpuid(registers, 0);
    if (registers[0] < 7)
        return false;
    __cpuid(registers, 1);
    const int leaf1Ecx = registers[2];
    if ((leaf1Ecx & kLeaf1EcxSsse3) == 0 || (leaf1Ecx & kLeaf1EcxSse41) == 0)
        return false;
    __cpuidex(registers, 7, 0);
    return (registers[1] & kLeaf7EbxSha) != 0;
}

} // namespace

bool Sha256Blocks::ProcessorHasShaInstructions()
{
    static const bool has = AskProcessor();
    return has;
}
