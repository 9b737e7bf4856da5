// SHA-256 with the platform's cryptography (CNG), fed piece by piece, and of a whole file.
#pragma once

#include <cstddef>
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

private:
    ScopedHash m_hash;
    bool m_failed = false;
};

// The digest of the file at `path`, read in large pieces; nothing when it cannot be read.
std::optional<Sha256Digest> HashFile(const std::string& path);
