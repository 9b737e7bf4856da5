#include "tests/driver/ProcessTree.h"

#include <tlhelp32.h>

#include <algorithm>
#include <utility>

#include "tests/driver/DriverError.h"

namespace {

// Parent and program name of a process that is still there; empty when it is gone.
ProcessState LookUp(DWORD pid)
{
    for (ProcessState& state : SessionProcesses()) {
        if (state.pid == pid)
            return std::move(state);
    }
    return ProcessState{};
}

// A process that has only just started may not be in the snapshot with its name yet.
std::wstring ImageName(HANDLE process)
{
    wchar_t path[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path, &size))
        return {};
    const std::wstring full(path, size);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

std::string LastErrorText(const std::string& what)
{
    return what + " failed (error " + std::to_string(::GetLastError()) + ")";
}

// Whether a member that could not be opened still runs: the session lists it, under the
// same parent (a pid can come back for another process).
bool StillRuns(DWORD pid, DWORD parentPid)
{
    const ProcessState found = LookUp(pid);
    return found.pid == pid && found.parentPid == parentPid;
}

// Ends of the whole job before KillAll gives up on a member that keeps running.
constexpr int kKillRounds = 5;

} // namespace

std::vector<ProcessState> SessionProcesses()
{
    std::vector<ProcessState> states;
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return states;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        states.push_back(ProcessState{entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile, true, {}});
    return states;
}

ProcessTree::ProcessTree()
    : m_job(::CreateJobObjectW(nullptr, nullptr))
    , m_port(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))
{
    if (!m_job || !m_port)
        throw DriverError(LastErrorText("making the job object"));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT news{};
    news.CompletionKey = m_job.Get();
    news.CompletionPort = m_port.Get();
    if (!::SetInformationJobObject(m_job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)
        || !::SetInformationJobObject(m_job.Get(), JobObjectAssociateCompletionPortInformation, &news, sizeof news))
        throw DriverError(LastErrorText("setting up the job object"));
}

ProcessTree::~ProcessTree()
{
    KillAll();
}

DWORD ProcessTree::Start(const std::wstring& folder, const std::wstring& application, const std::wstring& commandLine)
{
    // No standard handles and no console: whatever the program (or a console program it
    // starts) writes there must not reach the driver's pipe and mix with the answers.
    // Wine hands the parent's handles on otherwise, to windowed programs too.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nullptr;
    PROCESS_INFORMATION info{};
    std::wstring mutableLine = commandLine;   // CreateProcessW may write into it
    // Suspended until it is in the job, so that nothing it starts escapes the job.
    const DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW;
    if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), mutableLine.data(), nullptr, nullptr,
                          FALSE, flags, nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        throw DriverError(LastErrorText("CreateProcess"));
    ScopedHandle process(info.hProcess);
    ScopedHandle thread(info.hThread);
    if (!::AssignProcessToJobObject(m_job.Get(), process.Get())) {
        const std::string error = LastErrorText("AssignProcessToJobObject");
        ::TerminateProcess(process.Get(), 1);
        throw DriverError(error);
    }
    AddMember(info.dwProcessId, ::GetCurrentProcessId(), LookUp(info.dwProcessId).name, std::move(process));
    {
        std::lock_guard guard(m_lock);
        m_mainPid = info.dwProcessId;
    }
    ::ResumeThread(thread.Get());
    return info.dwProcessId;
}

void ProcessTree::AddMember(DWORD pid, DWORD parentPid, std::wstring name, ScopedHandle process)
{
    std::lock_guard guard(m_lock);
    // Start and the job's news both report the started process, in either order, the
    // news perhaps after the process ended. A pid cannot come back for another process
    // while a handle to its holder is open, so a member with a handle is that process.
    const Member* known = FindMember(pid);
    if (known && known->process)
        return;
    m_members.push_back(Member{pid, parentPid, std::move(name), std::move(process), false});
}

void ProcessTree::Poll()
{
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    while (::GetQueuedCompletionStatus(m_port.Get(), &message, &key, &detail, 0)) {
        // For process news the "overlapped" pointer carries the pid.
        const DWORD pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        switch (message) {
        case JOB_OBJECT_MSG_NEW_PROCESS: {
            // Opened at once: a process that ends before anybody asks keeps its exit code
            // only for as long as somebody holds a handle to it.
            ScopedHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                                               FALSE, pid));
            ProcessState entry = LookUp(pid);
            AddMember(pid, entry.parentPid, std::move(entry.name), std::move(process));
            break;
        }
        case JOB_OBJECT_MSG_EXIT_PROCESS:
        case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS: {
            std::lock_guard guard(m_lock);
            for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
                if (it->pid == pid) {
                    it->endReported = true;
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

const ProcessTree::Member* ProcessTree::FindMember(DWORD pid) const
{
    // The newest first: a pid may come back for a later process once its holder ended.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        if (it->pid == pid)
            return &*it;
    }
    return nullptr;
}

ProcessState ProcessTree::StateOf(const Member& member) const
{
    ProcessState state;
    state.pid = member.pid;
    state.parentPid = member.parentPid;
    state.name = member.name.empty() && member.process ? ImageName(member.process.Get()) : member.name;
    if (member.process) {
        state.alive = ::WaitForSingleObject(member.process.Get(), 0) == WAIT_TIMEOUT;
        DWORD code = 0;
        if (!state.alive && ::GetExitCodeProcess(member.process.Get(), &code))
            state.exitCode = code;
    } else {
        // Wine may report a process that its starter's death cut off while it was being made,
        // and then never its end: one that no longer runs has ended, reported or not.
        state.alive = !member.endReported && StillRuns(member.pid, member.parentPid);
    }
    return state;
}

bool ProcessTree::IsMember(DWORD pid) const
{
    std::lock_guard guard(m_lock);
    const Member* member = FindMember(pid);
    return member && StateOf(*member).alive;
}

DWORD ProcessTree::MainPid() const
{
    std::lock_guard guard(m_lock);
    return m_mainPid;
}

std::optional<ProcessState> ProcessTree::Find(DWORD pid)
{
    Poll();
    std::lock_guard guard(m_lock);
    const Member* member = FindMember(pid);
    if (!member)
        return std::nullopt;
    return StateOf(*member);
}

std::vector<ProcessState> ProcessTree::List()
{
    Poll();
    std::lock_guard guard(m_lock);
    std::vector<ProcessState> states;
    for (const Member& member : m_members)
        states.push_back(StateOf(member));
    return states;
}

bool ProcessTree::AllEnded()
{
    Poll();
    std::lock_guard guard(m_lock);
    return std::none_of(m_members.begin(), m_members.end(),
                        [this](const Member& member) { return StateOf(member).alive; });
}

bool ProcessTree::Kill(DWORD pid)
{
    Poll();
    std::lock_guard guard(m_lock);
    const Member* member = FindMember(pid);
    if (!member)
        return false;
    if (!StateOf(*member).alive)
        return true;
    // A member the job reported but that could not be opened then is opened now.
    ScopedHandle opened;
    HANDLE process = member->process.Get();
    if (!process) {
        opened = ScopedHandle(::OpenProcess(PROCESS_TERMINATE, FALSE, pid));
        process = opened.Get();
    }
    if (!process || !::TerminateProcess(process, 1))
        throw DriverError(LastErrorText("ending process " + std::to_string(pid)));
    return true;
}

void ProcessTree::KillAll()
{
    // The job reaches members that could not be opened, too. A member that was starting
    // a process when the job ended (the bootstrap starting the launcher) can leave that
    // process in the job, alive: the job is ended again until no member runs.
    for (int round = 0; round < kKillRounds; ++round) {
        ::TerminateJobObject(m_job.Get(), 1);
        {
            std::lock_guard guard(m_lock);
            for (const Member& member : m_members) {
                if (member.process)
                    ::WaitForSingleObject(member.process.Get(), 2000);
            }
        }
        if (AllEnded())
            return;
    }
}
