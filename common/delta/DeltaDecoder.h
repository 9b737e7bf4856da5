// Applying a delta in memory: the old contents and the room for the new ones are given
// whole (the launcher maps both files), the delta arrives piece by piece, so that the
// caller can keep its window answering between pieces. Portable.
//
// The decoder writes only into the room it was given and allocates no window of its own:
// its memory stays at zstd's context and one block (about 130 KB) whatever the file sizes.
#pragma once

#include <cstddef>

#include "common/delta/ZstdContexts.h"

class DeltaDecoder {
public:
    enum class State {
        more,     // fed so far is sound; the frame needs more
        done,     // the frame ended, the room is filled exactly and the checksum matched
        damaged,  // not a delta of ours, damaged, for another old file, or of another size
    };

    // `from`: the old contents; `room`: exactly the new file's size. Both must outlive
    // the decoder.
    DeltaDecoder(const unsigned char* from, std::size_t fromSize, unsigned char* room, std::size_t roomSize);

    // Feeds the next `size` bytes of the delta. Once damaged, the state stays; bytes fed
    // after the frame has ended make it damaged.
    State Feed(const unsigned char* data, std::size_t size);
    State Current() const noexcept { return m_state; }
    // How many bytes of the new file are written so far.
    std::size_t Written() const noexcept { return m_out.pos; }

private:
    ScopedDecompressContext m_context;
    ZSTD_outBuffer m_out{};
    State m_state = State::more;
};
