// The background watch: every 20 ms it takes in the process tree's news, looks at the
// top-level windows of the tree's processes, records each message box the first time it
// is shown and, while auto-answering is on, presses its OK button. A box that is still
// there half a second after its answer is answered again (the program may have been busy).
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ProcessTree;

struct BoxRecord {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    std::wstring title;
    std::wstring text;
    ULONGLONG timeMs = 0;    // when first seen, in ms since the driver started
    int answer = 0;          // the button pressed (IDOK ...), 0 while unanswered
};

class BoxWatcher {
public:
    BoxWatcher(ProcessTree& tree, ULONGLONG startTick);
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    void SetAutoAnswer(bool on);
    bool AutoAnswer() const;
    // Every box seen so far, in the order they appeared.
    std::vector<BoxRecord> Boxes() const;
    size_t Count() const;

private:
    struct Seen {
        size_t record;
        ULONGLONG answeredTick;   // 0 while not answered
    };

    void Run(std::stop_token stop);
    void Scan();
    void Record(HWND box);
    void AnswerIfDue(HWND box, Seen& seen);

    ProcessTree& m_tree;
    const ULONGLONG m_startTick;
    mutable std::mutex m_lock;
    std::vector<BoxRecord> m_records;
    std::map<HWND, Seen> m_open;    // boxes on screen, by window
    bool m_autoAnswer = true;
    std::jthread m_thread;          // last: starts once the rest exists, stops and joins first
};
