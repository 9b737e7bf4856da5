// The SHA-256 of a local file, read in pieces with a call between pieces, so that the
// window goes on answering and the panel shows where the hashing stands. Windows only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/signed/Sha256Digest.h"

class PacedHasher {
public:
    enum class Status {
        hashed,
        unreadable,  // the system will not let the file be read (held, refused, gone)
        stopped,     // the call between pieces said no
    };
    struct Result {
        Status status;
        Sha256Digest digest{};
    };

    // Hashes `path`; `afterPiece` gets the count of bytes read so far, and false from it
    // stops the hashing.
    Result Hash(const std::string& path, const std::function<bool(std::uint64_t)>& afterPiece);

private:
    std::vector<unsigned char> m_buffer;  // one piece, kept from file to file
};
