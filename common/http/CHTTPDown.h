// Fetches one file from the patch server over plain HTTP/1.1 (WinINet in its asynchronous
// mode, waited for on the caller's thread with a bound) and stores it under a local name.
//
// Two forms share one implementation:
//   - the launcher's (constructed with a DownloadHost): asks the host after every read,
//     and while it waits, whether to go on, and tells it how many bytes arrived when
//     asked to show progress;
//   - the bootstrap's (without a host): no progress, no message pump, no quit test.
// Both report their failures through the report hook they are given; the program shows
// them (the downloader has no window of its own).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <windows.h>
#include <wininet.h>

#include "common/http/InternetHandle.h"

class DownloadHost;
class PendingRequest;
class ResumeJournal;
class StagedFile;
struct ResumeNote;

// Receives each of the downloader's messages, to show it to the player and return when
// it has been seen.
using DownloadReport = std::function<void(const std::string& message)>;

class CHTTPDown {
public:
    explicit CHTTPDown(DownloadReport report) noexcept;             // the bootstrap's form
    CHTTPDown(DownloadHost& host, DownloadReport report) noexcept;  // the launcher's form
    virtual ~CHTTPDown();

    CHTTPDown(const CHTTPDown&) = delete;
    CHTTPDown& operator=(const CHTTPDown&) = delete;

    // What one download did, as the downloader knows it.
    enum class Result {
        stored,    // localPath holds the whole body
        empty,     // a successful answer announced a length of 0: nothing was stored
        failed,    // localPath is as it was (Target::working: see below)
        quitting,  // the host said not to go on: the partial body is discarded
    };

    // Fetches `address` (host, optionally ":port", then "/" and the object name; no
    // scheme; at most 511 characters, host name and object at most 255 each) into
    // `localPath` (relative to the current folder or absolute).
    //
    // Result::stored when the status was 200 or 206, the server announced a length and
    // exactly that many bytes arrived: localPath then holds the body (a read-only file
    // there is replaced). A body without a length is refused, since its end cannot be
    // told from a cut connection.
    // Result::empty when a successful answer announced a length of 0: localPath is not
    // touched.
    // Result::quitting when the host said not to go on (launcher form: the application
    // is quitting): localPath is not touched.
    // Result::failed on every failure, and localPath is then exactly as it was. A server
    // that stays silent for StallTimeoutMs() while the request is sent or the body is
    // read is a failure too; the launcher's form dispatches the host's messages
    // meanwhile. The body is written to localPath + ".kvlpart" and put in place only at
    // the end; that file never outlives the call.
    //
    // Messages, through the report hook: "NotInternetOpen", "NotInternetConnect",
    // "NotOpenRequest", "CreateFile[<localPath>] Fail!". Every other failure is silent.
    //
    // Throws CFileException when localPath exists and cannot be replaced, for example
    // while another program holds it open; this happens when a complete body is about to
    // replace it, and localPath then stays exactly as it was (read-only and times too).
    // The request is closed and the partial file deleted before the exception leaves.
    //
    // `expectedSize` is the byte count that stands for 100 % on the current-file bar;
    // with `showProgress` the host hears of every read (DownloadHost::OnBytesArrived).
    // Without a host this form behaves as the bootstrap's.
    //
    // With Target::working, localPath is a working file of the caller's: the body is
    // written to it directly rather than beside it, since no good file stands to be kept,
    // and it is deleted again when the download fails. One that an earlier run left there
    // (read-only or not) is replaced by the body, or removed by an announced length of 0,
    // so that it never passes for this download's; a failure before the answer leaves it
    // to the caller. That saves a move and the look-ups around it per file of a pass.
    //
    // With Caches::allowed the request may be answered by any cache on the way: for an
    // object named by the hash of its content, which the caller checks before use. With
    // Caches::bypassed (the default) it goes to the server and asks proxies not to answer
    // from their caches. Neither writes to the local Internet cache.
    enum class Target { replaced, working };
    enum class Caches { bypassed, allowed };
    Result Fetch(const std::string& address, const std::string& localPath, std::uint32_t expectedSize,
                 bool showProgress, Target target = Target::replaced, Caches caches = Caches::bypassed);
    // The bootstrap's form: the same steps and results, with no progress, no message pump
    // and no quit test.
    Result Fetch(const std::string& address, const std::string& localPath, Caches caches = Caches::bypassed);

    // The launcher's form for a working file that a later attempt may continue: as
    // Target::working, except for what `journal` makes possible.
    //   - A body of at least kResumableLength bytes whose answer names its version (a
    //     strong ETag or Last-Modified) is noted in `journal` before its first byte is
    //     written. When it is cut short (reset, stall, a short body) or the host stops the
    //     download (Result::quitting), the part that arrived stays in localPath with its
    //     note.
    //   - With such a note, and localPath holding part of the noted body (and the noted
    //     length being `expectedSize`, when that is not 0), the request asks for the rest
    //     only (Range and If-Range). Only a 206 with exactly the rest of the noted body
    //     continues the file; a 200 replaces it from its first byte; a 416 or another 206
    //     is answered by a request for the whole body. Any other answer fails, the part
    //     kept.
    //   - A cut after at least kContinueProgress fresh bytes asks for the rest again at
    //     once, within this call.
    // The bars count the part kept as arrived. Result::stored only with the whole body in
    // localPath, its length the announced one (and the noted one).
    static constexpr std::uint64_t kResumableLength = 256 * 1024;
    static constexpr std::uint64_t kContinueProgress = 16 * 1024;
    Result Fetch(const std::string& address, const std::string& localPath, std::uint32_t expectedSize,
                 bool showProgress, ResumeJournal& journal, Caches caches = Caches::bypassed);

    // The same as 1 or 0: 0 for Result::failed, 1 for every other result.
    int DownloadFile(const std::string& address, const std::string& localPath,
                     std::uint32_t expectedSize, bool showProgress, Target target = Target::replaced);
    int DownloadFile(const std::string& address, const std::string& localPath);

    // The status code of the last download's answer; 0 when none came.
    int LastStatus() const noexcept { return m_exchange.status; }

private:
    enum class BodyEnd { complete, quitting, failed };
    enum class Sent { sent, quitting, failed };
    // How one exchange of a resumable download ended.
    enum class Exchanged { stored, empty, cut, startAgain, quitting, failed };
    // The request goes at the end of every download; the session and the connection stay
    // for the next one, unless the exchange with the server broke down or the host is
    // quitting.
    struct CloseOnExit {
        CHTTPDown& down;
        bool keepSession = false;
        ~CloseOnExit()
        {
            down.m_hRequest.Reset();
            if (!keepSession)
                down.CloseSession();
        }
    };

    // What one download tells and asks of the host: nothing without one.
    struct Listener {
        DownloadHost* host;
        std::uint32_t expectedSize;
        bool showProgress;
        void OnRead(std::uint64_t received) const;
        bool KeepGoing() const;
    };

    CHTTPDown(DownloadHost* host, DownloadReport report) noexcept;
    // Fills the address fields from `address`; false when it does not fit them.
    bool SetAddress(const std::string& address);
    Result Download(const std::string& address, const std::string& localPath, const Listener& listener,
                    Target target);
    // The session and the connection to m_szHost:m_nPort, kept from an earlier download
    // when it left them; false (and reported) when they cannot be had.
    bool OpenSession();
    bool Connect();
    void CloseSession() noexcept;
    // Opens the handles and sends the request with the extra header lines `headers`;
    // `pending` then belongs to the request handle.
    Sent ConnectAndSend(PendingRequest*& pending, const Listener& listener, const std::string& headers = {});
    // The resumable form (ResumeDownload.cpp): the attempts of one call, and one exchange,
    // which asks for the body from `offset` on (0: the whole body), moves `offset` to what
    // localPath holds afterwards and tells where the body it took began.
    Result DownloadResumable(const std::string& address, const std::string& localPath, const Listener& listener,
                             ResumeJournal& journal);
    Exchanged ExchangeResumable(const std::string& localPath, const Listener& listener, ResumeJournal& journal,
                                std::optional<ResumeNote>& note, std::uint64_t& offset, std::uint64_t& bodyStart,
                                bool& keepSession);
    // Reads the body to its end into `file` (none: the body is discarded).
    BodyEnd ReadBody(PendingRequest& pending, StagedFile* file, const Listener& listener, std::uint64_t& received);
    void Report(const std::string& message) const;

    char m_szAddress[512];
    char m_szHost[256];
    char m_szObject[256];
    std::uint16_t m_nPort;
    DWORD m_nService;
    // The session and the connection outlive a download that went through, so that the
    // next one does not open them again (under Wine that costs about a fifth of a
    // millisecond, a pass opens them once per listed file); a download whose exchange
    // broke down closes them, and the next one starts afresh. The request is valid only
    // while a download runs.
    InternetHandle m_hInternet;
    InternetHandle m_hConnect;
    // Whom m_hConnect connects to, while it is open.
    std::string m_strConnectedHost;
    std::uint16_t m_nConnectedPort = 0;
    InternetHandle m_hRequest;

    DownloadHost* m_pHost;
    DownloadReport m_report;
    // What the support log notes of the download that runs: the status and the body's bytes.
    struct Exchange {
        int status = 0;
        std::uint64_t bytes = 0;
    } m_exchange;
    // How the download that runs meets the caches on its way (set by each Fetch).
    Caches m_caches = Caches::bypassed;
};
