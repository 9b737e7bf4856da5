// The downloader's resumable form: a working file that a cut or a kill left part-way is
// continued with a range request rather than fetched again from its first byte, as long
// as the server still serves the very body that was noted.
#include "common/http/CHTTPDown.h"

#include <charconv>
#include <cstdlib>

#include "common/http/PendingRequest.h"
#include "common/http/RangeResume.h"
#include "common/http/ResumeJournal.h"
#include "framework/system/CFile.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"

namespace {

// A response header as WinINet hands it over; empty when the answer has none.
std::string QueryText(HINTERNET request, DWORD info)
{
    char text[512] = {};
    DWORD size = sizeof text;
    DWORD index = 0;
    if (!::HttpQueryInfoA(request, info, text, &size, &index))
        return {};
    return std::string(text, size);
}

std::optional<std::uint64_t> QueryLength(HINTERNET request)
{
    const std::string text = QueryText(request, HTTP_QUERY_CONTENT_LENGTH);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// How much of the noted body `path` holds, when a range request can continue it: some,
// not all, and the note is of the body the caller expects.
std::uint64_t KeptPart(const std::string& path, const ResumeNote& note, std::uint32_t expectedSize)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    const std::uint64_t size = status.m_size;
    if (size == 0 || size >= note.length || (expectedSize != 0 && note.length != expectedSize))
        return 0;
    return size;
}

} // namespace

CHTTPDown::Result CHTTPDown::DownloadResumable(const std::string& address, const std::string& localPath,
                                 const Listener& listener, ResumeJournal& journal)
{
    if (!SetAddress(address))
        return Result::failed;
    CloseOnExit closeHandles{*this};
    std::optional<ResumeNote> note = journal.Find(localPath);
    std::uint64_t offset = note ? KeptPart(localPath, *note, listener.expectedSize) : 0;
    if (note && offset == 0) {
        journal.Drop(localPath);
        note.reset();
    }
    // A server that will not continue the file is asked for the whole body once, and a
    // cut continues only a body that went on where the last one ended: no server keeps
    // the call going round without bringing the file in.
    bool startedAgain = false;
    for (;;) {
        const std::uint64_t before = offset;
        std::uint64_t bodyStart = 0;
        switch (ExchangeResumable(localPath, listener, journal, note, offset, bodyStart, closeHandles.keepSession)) {
        case Exchanged::stored:
            journal.Drop(localPath);
            return Result::stored;
        case Exchanged::empty:
            return Result::empty;
        case Exchanged::quitting:
            return Result::quitting;
        case Exchanged::failed:
            return Result::failed;
        case Exchanged::startAgain:
            if (startedAgain)
                return Result::failed;
            startedAgain = true;
            continue;
        case Exchanged::cut:
            // A line that breaks again and again still brings the file in, piece by piece;
            // one that brings next to nothing before each break is given up on.
            if (bodyStart != before || offset - before < kContinueProgress)
                return Result::failed;
            continue;
        }
    }
}

CHTTPDown::Exchanged CHTTPDown::ExchangeResumable(const std::string& localPath, const Listener& listener,
                                                  ResumeJournal& journal, std::optional<ResumeNote>& note,
                                                  std::uint64_t& offset, std::uint64_t& bodyStart,
                                                  bool& keepSession)
{
    m_hRequest.Reset();
    keepSession = false;
    PendingRequest* pending = nullptr;
    switch (ConnectAndSend(pending, listener, offset > 0 ? RangeRequestHeaders(offset, *note) : std::string())) {
    case Sent::failed:
        return Exchanged::failed;
    case Sent::quitting:
        return Exchanged::quitting;
    case Sent::sent:
        break;
    }
    const HINTERNET request = m_hRequest.Get();
    const std::string statusText = QueryText(request, HTTP_QUERY_STATUS_CODE);
    const int status = std::atoi(statusText.c_str());
    m_exchange.status = status;
    const std::optional<std::uint64_t> length = QueryLength(request);
    const std::string validator =
        AnswerValidator(QueryText(request, HTTP_QUERY_ETAG), QueryText(request, HTTP_QUERY_LAST_MODIFIED));

    if (offset > 0) {
        const std::string contentRange = QueryText(request, HTTP_QUERY_CONTENT_RANGE);
        switch (JudgeRangeAnswer({status, length, contentRange, validator}, offset, *note)) {
        case RangeAnswer::continues:
            break;
        case RangeAnswer::wholeBody:
            offset = 0;
            break;
        case RangeAnswer::startAgain:
            // Nothing of this answer is taken; the next request asks for the whole body.
            offset = 0;
            note.reset();
            journal.Drop(localPath);
            return Exchanged::startAgain;
        case RangeAnswer::failed:
            return Exchanged::failed;
        }
    } else if (status != HTTP_STATUS_OK) {
        return Exchanged::failed;
    }
    // Without a length the end of the body cannot be told from a cut connection.
    if (!length)
        return Exchanged::failed;
    keepSession = true;

    if (offset == 0) {
        // A body from its first byte: noted when it is worth continuing later, before any
        // byte of it is written, so that no part of it lies there without its note.
        if (note)
            journal.Drop(localPath);
        note.reset();
        if (*length == 0) {
            // Nothing is stored; a working file an earlier run left must not pass for it.
            DeleteFileAnyway(localPath);
            return Exchanged::empty;
        }
        if (*length >= kResumableLength && !validator.empty()) {
            note = ResumeNote{*length, validator};
            journal.Note(localPath, *note);
        }
    }
    const std::uint64_t whole = offset + *length;
    bodyStart = offset;

    StagedFile file(localPath, "");
    if (!(offset > 0 ? file.Continue(offset) : file.Create())) {
        Report("CreateFile[" + localPath + "] Fail!");
        return Exchanged::failed;
    }
    std::uint64_t received = offset;
    const BodyEnd end = ReadBody(*pending, &file, listener, received);
    // The support log counts what came over the line in this call, every exchange of it.
    m_exchange.bytes += received - offset;
    keepSession = end == BodyEnd::complete;
    if (end == BodyEnd::complete && received == whole) {
        if (!file.Commit())
            return Exchanged::failed;
        offset = whole;
        return Exchanged::stored;
    }
    // Cut short or stopped: what arrived stays for a later attempt, when it can be
    // continued. WinINet ends a body cut by a closed connection like a whole one; only
    // the count tells.
    if (!note)
        return end == BodyEnd::quitting ? Exchanged::quitting : Exchanged::failed;
    file.Keep();
    offset = received;
    return end == BodyEnd::quitting ? Exchanged::quitting : Exchanged::cut;
}
