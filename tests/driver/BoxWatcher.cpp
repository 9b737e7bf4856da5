#include "tests/driver/BoxWatcher.h"

#include "tests/driver/ProcessTree.h"
#include "tests/driver/WindowQuery.h"

namespace {

constexpr DWORD kScanPeriodMs = 20;
constexpr ULONGLONG kAnswerAgainMs = 500;

// OK when the box has it; otherwise the button that stands for "no decision".
constexpr int kAnswerOrder[] = {IDOK, IDCANCEL, IDYES, IDNO, IDCLOSE, IDRETRY, IDIGNORE, IDABORT, IDTRYAGAIN, IDCONTINUE};

} // namespace

BoxWatcher::BoxWatcher(ProcessTree& tree, ULONGLONG startTick)
    : m_tree(tree)
    , m_startTick(startTick)
    , m_thread([this](std::stop_token stop) { Run(stop); })
{
}

void BoxWatcher::SetAutoAnswer(bool on)
{
    std::lock_guard guard(m_lock);
    m_autoAnswer = on;
}

bool BoxWatcher::AutoAnswer() const
{
    std::lock_guard guard(m_lock);
    return m_autoAnswer;
}

std::vector<BoxRecord> BoxWatcher::Boxes() const
{
    std::lock_guard guard(m_lock);
    return m_records;
}

size_t BoxWatcher::Count() const
{
    std::lock_guard guard(m_lock);
    return m_records.size();
}

void BoxWatcher::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        Scan();
        ::Sleep(kScanPeriodMs);
    }
}

void BoxWatcher::Scan()
{
    m_tree.Poll();
    for (HWND hwnd : TopLevelWindows()) {
        // Only a shown box is complete: its text is set before it becomes visible.
        if (!m_tree.IsMember(ProcessOf(hwnd)) || !::IsWindowVisible(hwnd) || !IsMessageBox(hwnd))
            continue;
        bool known = false;
        {
            std::lock_guard guard(m_lock);
            known = m_open.count(hwnd) != 0;
        }
        if (!known)
            Record(hwnd);
        std::lock_guard guard(m_lock);
        if (m_autoAnswer)
            AnswerIfDue(hwnd, m_open.at(hwnd));
    }
    // A closed box's handle may come back for a new window later.
    std::lock_guard guard(m_lock);
    std::erase_if(m_open, [](const auto& entry) { return !::IsWindow(entry.first); });
}

void BoxWatcher::Record(HWND box)
{
    // Read before taking the lock: the texts come from the box's own thread.
    BoxRecord record;
    record.hwnd = box;
    record.pid = ProcessOf(box);
    record.title = DescribeTopLevel(box).title;
    if (HWND text = ::GetDlgItem(box, 0xFFFF))
        record.text = ReadControlText(text, 1000);
    record.timeMs = ::GetTickCount64() - m_startTick;
    std::lock_guard guard(m_lock);
    m_open[box] = Seen{m_records.size(), 0};
    m_records.push_back(std::move(record));
}

void BoxWatcher::AnswerIfDue(HWND box, Seen& seen)
{
    const ULONGLONG now = ::GetTickCount64();
    if (seen.answeredTick != 0 && now - seen.answeredTick < kAnswerAgainMs)
        return;
    for (int id : kAnswerOrder) {
        HWND button = ::GetDlgItem(box, id);
        if (!button)
            continue;
        // Posted, not sent: the box's thread may be busy, and the watch must go on.
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        m_records[seen.record].answer = id;
        seen.answeredTick = now;
        return;
    }
}
