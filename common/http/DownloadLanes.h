// Several downloads at once on the caller's thread. Each runs the downloader's ordinary
// form on a lane of its own (a fiber with its own downloader, whose session and kept
// connection serve the lane's next download too); where that form would wait for the
// server, the lane steps aside, and one wait over every lane's signal serves them all.
// The outer host is asked (the window served) after every step of every lane, and at
// least once a pump interval while all of them wait; each download keeps its own stall
// time-out and sees a quit or a stop as it would see the host quitting, so that it ends
// the way it ends then (a part that can be continued stays, with its note).
//
// Everything runs on the one thread: no lane runs while another does, or while the caller
// does, so the lanes share the caller's objects without locks. Windows only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/http/CHTTPDown.h"
#include "common/http/DownloadHost.h"
#include "common/http/SignalWait.h"
#include "framework/system/Fibers.h"

class DownloadLanes {
public:
    static constexpr std::size_t kMostLanes = 16;

    // What one download does on its lane, with the lane's downloader.
    using Work = std::function<void(CHTTPDown& down)>;
    // After every read of a download in flight: `bytes` of `expectedSize` have arrived.
    using Progress = std::function<void(std::size_t key, std::uint64_t bytes, std::uint32_t expectedSize)>;

    // `count` lanes (1 to kMostLanes); the lanes' messages go to `report` when their
    // download's end is taken (NextEnded), in their order.
    DownloadLanes(std::size_t count, DownloadHost& outer, DownloadReport report, Progress progress);
    // Stops what still runs and lets every lane end first.
    ~DownloadLanes();
    DownloadLanes(const DownloadLanes&) = delete;
    DownloadLanes& operator=(const DownloadLanes&) = delete;

    std::size_t Count() const noexcept { return m_lanes.size(); }
    bool Full() const noexcept;
    // Starts `work` under `key` on a free lane; it takes its first step in the next call
    // that serves the lanes. False when no lane is free, or none can be made.
    bool Start(std::size_t key, Work work);

    // Serves the lanes until one of their downloads has ended and returns its key; that
    // lane's messages have been reported, and an exception that left its work is thrown
    // here. Empty when nothing is in flight, or the outer host said not to go on (every
    // download has then stopped: Stopping()).
    std::optional<std::size_t> NextEnded();
    // Lets each download that can go on without waiting take a step: for other work of
    // the thread between its own steps (an unpack), which serves the window itself.
    void Serve();
    // Tells every download to stop and lets each end there; what they did is not taken.
    void StopAll();
    bool Stopping() const noexcept { return m_bStopping; }

    // The key of the download that began first of those whose end has not been taken.
    std::optional<std::size_t> Oldest() const;

private:
    struct Lane final : DownloadHost, SignalWait {
        enum class State { idle, ready, waiting, running, ended };

        explicit Lane(DownloadLanes& owner)
            : owner(owner), down(*this, [this](const std::string& message) { messages.push_back(message); })
        {
        }
        void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override;
        bool KeepGoing() override;
        SignalWait* SharedWait() noexcept override { return this; }
        Woke WaitFor(HANDLE signal, DWORD ms) override;
        static void CALLBACK Main(void* lane);

        DownloadLanes& owner;
        CHTTPDown down;
        ScopedFiber fiber;
        State state = State::idle;
        std::size_t key = 0;
        std::uint64_t begun = 0;  // the order in which the downloads began
        Work work;
        bool fresh = false;  // started, and not yet given the thread
        HANDLE signal = nullptr;
        ULONGLONG wakeAt = 0;
        Woke woke = Woke::elapsed;
        std::exception_ptr error;
        std::vector<std::string> messages;
    };

    bool InFlight() const noexcept;
    // Gives `lane` the thread until it steps aside again.
    void Resume(Lane& lane);
    // Every lane that can go on takes a step (each followed by the outer host, with
    // `serveWindow`); true when one did.
    bool RunRound(bool serveWindow);
    // Waits for any waiting lane's signal, a pump interval at most, and resumes the one
    // signalled; the window is served either way.
    void WaitForAny();
    // After a step: the outer host's turn; a quit stops every download.
    void ServeWindow();
    std::optional<std::size_t> TakeEnded();

    DownloadHost& m_outer;
    DownloadReport m_report;
    Progress m_progress;
    ThreadFiber m_thread;
    std::vector<std::unique_ptr<Lane>> m_lanes;
    std::size_t m_nNextLook = 0;
    std::uint64_t m_nBegun = 0;
    bool m_bStopping = false;
};
