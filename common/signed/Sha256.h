// SHA-256, fed piece by piece, and of a whole file: on the processor's SHA instructions
// when it has them (several times the platform's speed under Wine), else with the
// platform's cryptography (CNG). Both give the same digests; the tests hold them to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/signed/BCryptHandles.h"
#include "common/signed/Sha256Digest.h"

class Sha256 {
public:
    Sha256();
    Sha256(Sha256&&) noexcept = default;
    Sha256& operator=(Sha256&&) noexcept = default;

    void Add(const void* data, std::size_t size);
    // The digest of everything added; nothing when the platform failed on the way, which
    // callers treat as a digest that matches nothing. The hash is spent afterwards.
    std::optional<Sha256Digest> Finish();

    // Which way the hashes made from now on take. `platformOnly` true holds every new hash
    // to CNG (for the tests that compare the two); false gives the processor back its say.
    enum class Engine { processor, platform };
    static Engine Chosen();
    static void UsePlatformOnly(bool platformOnly);

private:
    void AddToBlocks(const unsigned char* data, std::size_t size);
    Sha256Digest FinishBlocks();

    Engine m_engine;
    bool m_failed = false;
    // The platform's hash, when it is the engine.
    ScopedHash m_hash;
    // The processor's: the state, the bytes short of a whole block, and the length so far.
    std::array<std::uint32_t, 8> m_state{};
    std::array<unsigned char, 64> m_partial{};
    std::size_t m_partialSize = 0;
    std::uint64_t m_length = 0;
};

// The digest of the file at `path`, read in large pieces; nothing when it cannot be read.
std::optional<Sha256Digest> HashFile(const std::string& path);
