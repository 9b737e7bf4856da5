#include "common/http/DownloadLanes.h"

#include <algorithm>
#include <wininet.h>

namespace {
// The longest the lanes leave the window unserved while all of them wait: a quarter of a
// display frame, as a single download's wait.
constexpr DWORD kServeIntervalMs = 4;
// A lane's stack holds one download's calls, the check of its archive among them.
constexpr SIZE_T kLaneStackCommit = 64 * 1024;
constexpr SIZE_T kLaneStackReserve = 1024 * 1024;

// WinINet keeps two connections to one server unless told otherwise, and a request beyond
// them waits inside WinINet for one to come free: each lane needs one of its own, and the
// cycle's own downloader keeps one more. The setting is the process's; it is only raised.
void AllowConnections(std::size_t lanes)
{
    const DWORD wanted = static_cast<DWORD>(lanes + 1);
    for (DWORD option : {INTERNET_OPTION_MAX_CONNS_PER_SERVER, INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER}) {
        DWORD current = 0;
        DWORD size = sizeof current;
        if (::InternetQueryOptionA(nullptr, option, &current, &size) && current >= wanted)
            continue;
        DWORD value = wanted;
        ::InternetSetOptionA(nullptr, option, &value, sizeof value);
    }
}
} // namespace

DownloadLanes::DownloadLanes(std::size_t count, DownloadHost& outer, DownloadReport report, Progress progress)
    : m_outer(outer), m_report(std::move(report)), m_progress(std::move(progress))
{
    count = std::clamp<std::size_t>(count, 1, kMostLanes);
    AllowConnections(count);
    m_lanes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        m_lanes.push_back(std::make_unique<Lane>(*this));
}

DownloadLanes::~DownloadLanes() { StopAll(); }

void DownloadLanes::Lane::OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize)
{
    if (owner.m_progress)
        owner.m_progress(key, fileBytes, expectedSize);
}

bool DownloadLanes::Lane::KeepGoing()
{
    // After every read: the others and the window have their turn first.
    if (!owner.m_bStopping) {
        state = State::ready;
        ::SwitchToFiber(owner.m_thread.Get());
    }
    return !owner.m_bStopping;
}

SignalWait::Woke DownloadLanes::Lane::WaitFor(HANDLE waitedFor, DWORD ms)
{
    // A stopped download is told so by the question that follows the wait.
    if (owner.m_bStopping)
        return ::WaitForSingleObject(waitedFor, 0) == WAIT_OBJECT_0 ? Woke::signalled : Woke::elapsed;
    signal = waitedFor;
    wakeAt = ::GetTickCount64() + ms;
    state = State::waiting;
    ::SwitchToFiber(owner.m_thread.Get());
    signal = nullptr;
    return woke;
}

void CALLBACK DownloadLanes::Lane::Main(void* param)
{
    // A fiber's function never returns (that would end the thread): it waits for the next
    // download instead, holding nothing on its stack meanwhile, so that it can be deleted.
    Lane& lane = *static_cast<Lane*>(param);
    for (;;) {
        try {
            lane.work(lane.down);
        } catch (...) {
            lane.error = std::current_exception();
        }
        lane.work = nullptr;
        lane.state = State::ended;
        ::SwitchToFiber(lane.owner.m_thread.Get());
    }
}

bool DownloadLanes::Full() const noexcept
{
    return std::none_of(m_lanes.begin(), m_lanes.end(),
                        [](const auto& lane) { return lane->state == Lane::State::idle; });
}

bool DownloadLanes::InFlight() const noexcept
{
    return std::any_of(m_lanes.begin(), m_lanes.end(), [](const auto& lane) {
        return lane->state != Lane::State::idle && lane->state != Lane::State::ended;
    });
}

bool DownloadLanes::Start(std::size_t key, Work work)
{
    if (m_bStopping || !m_thread.Get())
        return false;
    const auto free = std::find_if(m_lanes.begin(), m_lanes.end(),
                                   [](const auto& lane) { return lane->state == Lane::State::idle; });
    if (free == m_lanes.end())
        return false;
    Lane& lane = **free;
    if (!lane.fiber) {
        lane.fiber.Reset(::CreateFiberEx(kLaneStackCommit, kLaneStackReserve, 0, &Lane::Main, &lane));
        if (!lane.fiber)
            return false;
    }
    lane.key = key;
    lane.begun = m_nBegun++;
    lane.work = std::move(work);
    lane.fresh = true;
    lane.error = nullptr;
    lane.messages.clear();
    lane.state = Lane::State::ready;
    return true;
}

void DownloadLanes::Resume(Lane& lane)
{
    lane.state = Lane::State::running;
    lane.fresh = false;
    ::SwitchToFiber(lane.fiber.Get());
}

void DownloadLanes::ServeWindow()
{
    if (!m_bStopping && !m_outer.KeepGoing())
        StopAll();
}

bool DownloadLanes::RunRound(bool serveWindow)
{
    bool stepped = false;
    const std::size_t count = m_lanes.size();
    // Round the lanes from where the last round began, so that none is always served last.
    const std::size_t first = m_nNextLook++ % count;
    for (std::size_t looked = 0; looked < count; ++looked) {
        Lane& lane = *m_lanes[(first + looked) % count];
        if (lane.state == Lane::State::waiting) {
            if (::WaitForSingleObject(lane.signal, 0) == WAIT_OBJECT_0)
                lane.woke = SignalWait::Woke::signalled;
            else if (m_bStopping || ::GetTickCount64() >= lane.wakeAt)
                lane.woke = SignalWait::Woke::elapsed;
            else
                continue;
        } else if (lane.state != Lane::State::ready) {
            continue;
        }
        Resume(lane);
        stepped = true;
        if (serveWindow)
            ServeWindow();
    }
    return stepped;
}

void DownloadLanes::WaitForAny()
{
    HANDLE signals[kMostLanes];
    Lane* waiting[kMostLanes];
    DWORD count = 0;
    DWORD timeout = kServeIntervalMs;
    const ULONGLONG now = ::GetTickCount64();
    for (const auto& lane : m_lanes) {
        if (lane->state != Lane::State::waiting)
            continue;
        signals[count] = lane->signal;
        waiting[count++] = lane.get();
        const ULONGLONG left = lane->wakeAt > now ? lane->wakeAt - now : 0;
        timeout = std::min<DWORD>(timeout, static_cast<DWORD>(left));
    }
    const DWORD woke = count > 0 ? ::WaitForMultipleObjects(count, signals, FALSE, timeout) : WAIT_TIMEOUT;
    if (woke >= WAIT_OBJECT_0 && woke < WAIT_OBJECT_0 + count) {
        // The wait took the signal: the lane hears of it as its own wait would have.
        Lane& lane = *waiting[woke - WAIT_OBJECT_0];
        lane.woke = SignalWait::Woke::signalled;
        Resume(lane);
    }
    ServeWindow();
}

std::optional<std::size_t> DownloadLanes::TakeEnded()
{
    Lane* ended = nullptr;
    for (const auto& lane : m_lanes)
        if (lane->state == Lane::State::ended && (!ended || lane->begun < ended->begun))
            ended = lane.get();
    if (!ended)
        return std::nullopt;
    ended->state = Lane::State::idle;
    const std::vector<std::string> messages = std::move(ended->messages);
    ended->messages.clear();
    if (m_report)
        for (const std::string& message : messages)
            m_report(message);
    if (ended->error)
        std::rethrow_exception(std::exchange(ended->error, nullptr));
    return ended->key;
}

std::optional<std::size_t> DownloadLanes::NextEnded()
{
    for (;;) {
        if (m_bStopping)
            return std::nullopt;
        if (const std::optional<std::size_t> key = TakeEnded())
            return key;
        if (!InFlight())
            return std::nullopt;
        if (!RunRound(true))
            WaitForAny();
    }
}

void DownloadLanes::Serve()
{
    if (!m_bStopping)
        RunRound(false);
}

void DownloadLanes::StopAll()
{
    m_bStopping = true;
    // A download that has not begun never does: a stop sends no request.
    for (const auto& lane : m_lanes)
        if (lane->fresh) {
            lane->fresh = false;
            lane->work = nullptr;
            lane->state = Lane::State::idle;
        }
    // Each download, once resumed, sees the stop at its next question and ends.
    while (InFlight())
        RunRound(false);
    for (const auto& lane : m_lanes) {
        lane->state = Lane::State::idle;
        lane->error = nullptr;
        lane->messages.clear();
    }
}

std::optional<std::size_t> DownloadLanes::Oldest() const
{
    // A download that ended counts until its end is taken: the caller has not seen it end,
    // and its status must not skip it and come back to it.
    const Lane* oldest = nullptr;
    for (const auto& lane : m_lanes)
        if (lane->state != Lane::State::idle && (!oldest || lane->begun < oldest->begun))
            oldest = lane.get();
    if (!oldest)
        return std::nullopt;
    return oldest->key;
}
