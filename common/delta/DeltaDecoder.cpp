#include "common/delta/DeltaDecoder.h"

#include "common/delta/DeltaWindow.h"

DeltaDecoder::DeltaDecoder(const unsigned char* from, std::size_t fromSize, unsigned char* room,
                           std::size_t roomSize)
    : m_context(ZSTD_createDCtx())
{
    m_out = {room, roomSize, 0};
    ZSTD_DCtx* dctx = m_context.Get();
    // The output stays where it is from call to call, so zstd reads its matches from it
    // instead of keeping a window of its own. The frame may not ask for a larger window
    // than a 32-bit decoder can hold.
    if (!dctx || ZSTD_isError(ZSTD_DCtx_setParameter(dctx, ZSTD_d_windowLogMax, Delta::kMaxWindowLog)) ||
        ZSTD_isError(ZSTD_DCtx_setParameter(dctx, ZSTD_d_stableOutBuffer, 1)) ||
        ZSTD_isError(ZSTD_DCtx_refPrefix(dctx, from, fromSize)))
        m_state = State::damaged;
}

DeltaDecoder::State DeltaDecoder::Feed(const unsigned char* data, std::size_t size)
{
    // One frame is the whole delta: bytes after it are not what the publisher made.
    if (m_state == State::done && size > 0)
        return m_state = State::damaged;
    if (m_state != State::more)
        return m_state;
    ZSTD_inBuffer in{data, size, 0};
    while (in.pos < in.size) {
        const std::size_t read = in.pos;
        const std::size_t written = m_out.pos;
        const std::size_t hint = ZSTD_decompressStream(m_context.Get(), &m_out, &in);
        if (ZSTD_isError(hint))
            return m_state = State::damaged;
        if (hint == 0) {
            // One frame is the whole delta: anything after it, or a frame that ends before
            // the room is full, is not what the publisher made.
            const bool whole = in.pos == in.size && m_out.pos == m_out.size;
            return m_state = whole ? State::done : State::damaged;
        }
        // Neither read nor written: the room is full and the frame wants to write more.
        if (in.pos == read && m_out.pos == written)
            return m_state = State::damaged;
    }
    return m_state;
}
