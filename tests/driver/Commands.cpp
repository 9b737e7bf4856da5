/*
 * Runs the driver's text commands and answers them in JSON. RunCommand parses the line, looks the
 * name up in CommandTable and calls the handler with a writer whose object is already open; the
 * handler checks its arguments, acts through the session or through Win32 calls, and may append
 * fields. Failures are reported by throwing: RunCommand then drops the half-built answer and
 * returns an error object, so a handler may throw even after it has written fields. Waiting
 * commands poll on the calling thread, which is held until they succeed or time out.
 */
#include "tests/driver/Commands.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string_view>
#include <vector>

#include "tests/driver/BoxWatcher.h"
#include "tests/driver/ComboBox.h"
#include "tests/driver/CommandLine.h"
#include "tests/driver/DriverError.h"
#include "tests/driver/JsonWriter.h"
#include "tests/driver/ProcessTree.h"
#include "tests/driver/TextCodec.h"
#include "tests/driver/WindowQuery.h"

namespace {

using Args = std::vector<std::string>;
using Handler = void (*)(DriverSession&, const Args&, JsonWriter&);

constexpr DWORD kPollMs = 20;

// Handlers call this before they index args, which is what makes args[0] and the rest valid. Both
// bounds are inclusive.
void NeedArgs(const Args& args, size_t least, size_t most, const char* usage)
{
    if (args.size() < least || args.size() > most)
        throw DriverError(std::string("usage: ") + usage);
}

// Answers give handles as plain integers, the form WindowArg reads back, so a client can pass an
// hwnd from one answer to the next command.
std::int64_t HandleNumber(HWND hwnd)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(hwnd));
}

DWORD TimeoutArg(const std::string& text)
{
    const std::int64_t value = ParseNumber(text, "timeout");
    // Checked before the cast, which would turn -1 into 4294967295 ms, a wait of about 49 days.
    if (value < 0)
        throw DriverError("timeout must not be negative: " + text);
    return static_cast<DWORD>(value);
}

// The handle is checked for existence only, so a window outside the started processes, such as one
// listed by "windows all", is accepted too.
HWND WindowArg(const std::string& text)
{
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(ParseNumber(text, "window")));
    if (!::IsWindow(hwnd))
        throw DriverError("no window " + text);
    return hwnd;
}

HWND ControlArg(HWND parent, const std::string& text)
{
    HWND control = FindControl(parent, ParseNumber(text, "control id"));
    if (!control)
        throw DriverError("no control " + text + " in window " + std::to_string(HandleNumber(parent)));
    return control;
}

// The pid named at `index`, or the main process when the argument is missing.
DWORD PidArg(const DriverSession& session, const Args& args, size_t index)
{
    if (args.size() > index)
        return static_cast<DWORD>(ParseNumber(args[index], "pid"));
    const DWORD pid = session.tree.MainPid();
    if (pid == 0)
        throw DriverError("no process started yet");
    return pid;
}

ProcessState StateArg(const DriverSession& session, DWORD pid)
{
    const std::optional<ProcessState> state = session.tree.Find(pid);
    if (!state)
        throw DriverError("process " + std::to_string(pid) + " is not one of the started ones");
    return *state;
}

// Polls `done` until it holds (true) or `timeoutMs` have passed (false).
template <class Done>
bool WaitFor(DWORD timeoutMs, Done done)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still gets one check. With 50 ms the
        // checks fall at about 0, 20, 40 and 60 ms, and after the last one the wait gives up.
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::Sleep(kPollMs);
    }
}

void WriteRect(JsonWriter& out, const RECT& rect)
{
    out.Key("rect").BeginArray().Int(rect.left).Int(rect.top).Int(rect.right).Int(rect.bottom).EndArray();
}

// Owner, box and exstyle are asked of the window now, while the rest comes from the earlier
// snapshot in `info`. A window closed in between can therefore show values that do not belong
// together.
void WriteTopLevel(JsonWriter& out, const WindowInfo& info)
{
    out.Field("hwnd", HandleNumber(info.hwnd))
        .Field("pid", info.pid)
        .Field("title", Utf8FromWide(info.title))
        .Field("class", Utf8FromWide(info.className))
        .Field("visible", info.visible)
        .Field("enabled", info.enabled)
        .Field("owner", HandleNumber(::GetWindow(info.hwnd, GW_OWNER)))
        .Field("box", IsMessageBox(info.hwnd))
        .Field("exstyle", static_cast<unsigned>(::GetWindowLongW(info.hwnd, GWL_EXSTYLE)));
    WriteRect(out, info.rect);
}

void WriteControl(JsonWriter& out, const WindowInfo& info)
{
    out.Field("hwnd", HandleNumber(info.hwnd))
        .Field("id", info.id)
        .Field("parent", HandleNumber(::GetParent(info.hwnd)))
        .Field("class", Utf8FromWide(info.className))
        .Field("text", Utf8FromWide(info.title))
        .Field("visible", info.visible)
        .Field("enabled", info.enabled);
    WriteRect(out, info.rect);
}

void WriteProcess(JsonWriter& out, const ProcessState& state)
{
    out.Field("pid", state.pid).Field("parent", state.parentPid).Field("name", Utf8FromWide(state.name));
    // The key is written in both cases, so exactly one value must follow: null when the process
    // has no exit code recorded.
    out.Field("alive", state.alive).Key("exit_code");
    if (state.exitCode)
        out.Int(*state.exitCode);
    else
        out.Null();
}

// Top-level windows of the started processes; with `everyone`, of the whole session
// except the driver.
std::vector<WindowInfo> WindowsOf(const DriverSession& session, bool everyone)
{
    std::vector<WindowInfo> windows;
    const DWORD self = ::GetCurrentProcessId();
    for (HWND hwnd : TopLevelWindows()) {
        const DWORD pid = ProcessOf(hwnd);
        if (everyone ? pid != self : session.tree.IsMember(pid))
            windows.push_back(DescribeTopLevel(hwnd));
    }
    return windows;
}

bool EveryoneArg(const Args& args, const char* usage)
{
    NeedArgs(args, 0, 1, usage);
    if (!args.empty() && args[0] != "all")
        throw DriverError(std::string("usage: ") + usage);
    return !args.empty();
}

void Start(DriverSession& session, const Args& args, JsonWriter& out)
{
    // All three arguments are required, but the last may be empty if the fields are split by tabs:
    // an application followed by a trailing tab gives an empty command line. Split by blanks, the
    // empty field would vanish and the count fail.
    NeedArgs(args, 3, 3, "start <folder>\\t<application>\\t<command line>");
    out.Field("pid", session.tree.Start(WideFromUtf8(args[0]), WideFromUtf8(args[1]), WideFromUtf8(args[2])));
}

void WaitWindow(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 2, 2, "wait-window <title or class part> <timeout-ms>");
    const std::wstring part = WideFromUtf8(args[0]);
    WindowInfo found;
    // Title and class are compared case-sensitively, and an empty part matches everything, so the
    // first visible window that is not a box is taken. `found` is a copy, because the list it
    // comes from is gone after each poll.
    const bool seen = WaitFor(TimeoutArg(args[1]), [&] {
        for (const WindowInfo& info : WindowsOf(session, false)) {
            const bool matches = info.title.find(part) != std::wstring::npos
                || info.className.find(part) != std::wstring::npos;
            // Boxes have their own commands; a box titled like the program must not
            // pass for the program's window.
            if (info.visible && matches && !IsMessageBox(info.hwnd)) {
                found = info;
                return true;
            }
        }
        return false;
    });
    if (!seen)
        throw DriverTimeout("no visible window matching \"" + args[0] + "\" within " + args[1] + " ms");
    WriteTopLevel(out, found);
}

void Windows(DriverSession& session, const Args& args, JsonWriter& out)
{
    const bool everyone = EveryoneArg(args, "windows [all]");
    out.Key("windows").BeginArray();
    for (const WindowInfo& info : WindowsOf(session, everyone)) {
        out.BeginObject();
        WriteTopLevel(out, info);
        out.EndObject();
    }
    out.EndArray();
}

// Boxes() hands over a copy made under the watcher's lock, so the watch goes on while this is
// written. Boxes that have closed stay in the list; `open` asks whether the handle is valid at
// this moment.
void WriteBoxes(const DriverSession& session, JsonWriter& out)
{
    out.Field("auto", session.boxes.AutoAnswer()).Key("boxes").BeginArray();
    for (const BoxRecord& box : session.boxes.Boxes()) {
        out.BeginObject()
            .Field("hwnd", HandleNumber(box.hwnd))
            .Field("pid", box.pid)
            .Field("title", Utf8FromWide(box.title))
            .Field("text", Utf8FromWide(box.text))
            .Field("time", box.timeMs)
            .Field("answer", box.answer)
            .Field("open", ::IsWindow(box.hwnd) != FALSE)
            .EndObject();
    }
    out.EndArray();
}

void Boxes(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 0, 0, "boxes");
    WriteBoxes(session, out);
}

void WaitBox(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 2, 2, "wait-box <count> <timeout-ms>");
    const std::int64_t count = ParseNumber(args[0], "count");
    // The count is of all boxes since the start, closed ones included: after two boxes, waiting
    // for the next one means 3. It is compared as a signed number, so 0 or less holds at once.
    if (!WaitFor(TimeoutArg(args[1]), [&] { return static_cast<std::int64_t>(session.boxes.Count()) >= count; }))
        throw DriverTimeout(std::to_string(session.boxes.Count()) + " of " + args[0] + " message boxes within "
                          + args[1] + " ms");
    WriteBoxes(session, out);
}

void Auto(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 1, 1, "auto on|off");
    if (args[0] != "on" && args[0] != "off")
        throw DriverError("usage: auto on|off");
    // Switching on also covers boxes already on screen, which the watcher answers at its next
    // scan.
    session.boxes.SetAutoAnswer(args[0] == "on");
    out.Field("auto", args[0] == "on");
}

// A player can press only what is shown and enabled, in a window that no modal window
// blocks; a click anywhere else would test something no player can do.
HWND ReachableControlArg(const Args& args)
{
    HWND control = ControlArg(WindowArg(args[0]), args[1]);
    if (!::IsWindowVisible(control))
        throw DriverError("control " + args[1] + " is hidden");
    if (!::IsWindowEnabled(control))
        throw DriverError("control " + args[1] + " is disabled");
    // A modal box disables the top-level window but leaves the children's own enabled state as it
    // was, so the root has to be asked too. IsWindowVisible needs no such second step, because it
    // already takes the parents into account.
    HWND root = ::GetAncestor(control, GA_ROOT);
    if (!::IsWindowEnabled(root))
        throw DriverError("window " + std::to_string(HandleNumber(root)) + " is disabled (a modal window is open)");
    return control;
}

void Click(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 2, 2, "click <hwnd> <control id>");
    HWND control = ReachableControlArg(args);
    wchar_t className[64] = L"";
    ::GetClassNameW(control, className, 64);
    // Posted, so that a click that opens a modal box does not hold the driver up.
    if (::_wcsicmp(className, L"Button") == 0) {
        ::PostMessageW(control, BM_CLICK, 0, 0);
        out.Field("how", "BM_CLICK");
    } else {
        // Other classes need not handle BM_CLICK, so the parent gets what a clicked button would
        // send it: the id in the low word, BN_CLICKED in the high word and the control's handle in
        // lParam.
        const int id = ::GetDlgCtrlID(control);
        ::PostMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        out.Field("how", "WM_COMMAND");
    }
    out.Field("control", HandleNumber(control));
}

// A pick from a combo box's list, refused where a click would be.
void Select(DriverSession&, const Args& args, JsonWriter&)
{
    NeedArgs(args, 3, 3, "select <hwnd> <control id> <index>");
    // ChooseComboEntry refuses an index outside the list. It posts CBN_SELCHANGE, so the answer
    // may go out before the owner has reacted to the pick.
    ChooseComboEntry(ReachableControlArg(args), ParseNumber(args[2], "index"));
}

void Combo(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 2, 2, "combo <hwnd> <control id>");
    // Uses ControlArg, so a hidden or disabled combo box can be read although it cannot be picked
    // from.
    DescribeCombo(ControlArg(WindowArg(args[0]), args[1]), out);
}

void PostTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!::PostMessageW(hwnd, message, wParam, lParam))
        throw DriverError("PostMessage failed (error " + std::to_string(::GetLastError()) + ")");
}

void CommandMessage(DriverSession&, const Args& args, JsonWriter&)
{
    NeedArgs(args, 2, 2, "command <hwnd> <id>");
    PostTo(WindowArg(args[0]), WM_COMMAND, MAKEWPARAM(ParseNumber(args[1], "id"), 0), 0);
}

void SysMenu(DriverSession&, const Args& args, JsonWriter&)
{
    NeedArgs(args, 2, 2, "sysmenu <hwnd> <id>");
    // An id of 0xF060 is SC_CLOSE, so the window is asked to close as from its system menu.
    PostTo(WindowArg(args[0]), WM_SYSCOMMAND, static_cast<WPARAM>(ParseNumber(args[1], "id")), 0);
}

void Post(DriverSession&, const Args& args, JsonWriter&)
{
    NeedArgs(args, 4, 4, "post <hwnd> <message> <wparam> <lparam>");
    // The numbers go over as they are, so a message whose parameter is a pointer would carry an
    // address that means nothing in the other process.
    PostTo(WindowArg(args[0]), static_cast<UINT>(ParseNumber(args[1], "message")),
           static_cast<WPARAM>(ParseNumber(args[2], "wparam")), static_cast<LPARAM>(ParseNumber(args[3], "lparam")));
}

void Send(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 4, 5, "send <hwnd> <message> <wparam> <lparam> [timeout-ms]");
    DWORD_PTR result = 0;
    const DWORD timeout = args.size() == 5 ? TimeoutArg(args[4]) : 5000;
    // Sent, so the driver waits for the window's answer. SMTO_ABORTIFHUNG can end the wait early
    // for a hung window. Either failure is a plain error here, without the `timeout` field that
    // the waiting commands set.
    if (!::SendMessageTimeoutW(WindowArg(args[0]), static_cast<UINT>(ParseNumber(args[1], "message")),
                               static_cast<WPARAM>(ParseNumber(args[2], "wparam")),
                               static_cast<LPARAM>(ParseNumber(args[3], "lparam")), SMTO_ABORTIFHUNG, timeout,
                               &result))
        throw DriverError("the window did not answer within " + std::to_string(timeout) + " ms");
    // Through the signed LRESULT, so that in a 32-bit build a result of -1 is written as -1 and
    // not as 4294967295.
    out.Field("result", static_cast<std::int64_t>(static_cast<LRESULT>(result)));
}

void Text(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 1, 2, "text <hwnd> [control id]");
    HWND window = WindowArg(args[0]);
    HWND control = args.size() == 2 ? ControlArg(window, args[1]) : window;
    WindowInfo info = DescribeControl(control);
    out.Field("hwnd", HandleNumber(control))
        .Field("id", info.id)
        .Field("class", Utf8FromWide(info.className))
        .Field("text", Utf8FromWide(info.title))
        .Field("visible", info.visible)
        .Field("enabled", info.enabled);
}

void Children(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 1, 1, "children <hwnd>");
    out.Key("children").BeginArray();
    for (HWND child : Descendants(WindowArg(args[0]))) {
        out.BeginObject();
        WriteControl(out, DescribeControl(child));
        out.EndObject();
    }
    out.EndArray();
}

void WaitExit(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 1, 2, "wait-exit <timeout-ms> [pid|all]");
    const DWORD timeout = TimeoutArg(args[0]);
    if (args.size() == 2 && args[1] == "all") {
        // The job's news decide: a process that is still starting is already a member.
        if (!WaitFor(timeout, [&] { return session.tree.AllEnded(); }))
            throw DriverTimeout("processes still running after " + args[0] + " ms");
        out.Key("processes").BeginArray();
        for (const ProcessState& state : session.tree.List()) {
            out.BeginObject();
            WriteProcess(out, state);
            out.EndObject();
        }
        out.EndArray();
        return;
    }
    const DWORD pid = PidArg(session, args, 1);
    StateArg(session, pid);   // an unknown pid fails now, not after the timeout
    // Each poll asks for a new state. This relies on the tree still finding a process after it has
    // ended; otherwise StateArg would throw and not report the exit.
    if (!WaitFor(timeout, [&] { return !StateArg(session, pid).alive; }))
        throw DriverTimeout("process " + std::to_string(pid) + " still running after " + args[0] + " ms");
    WriteProcess(out, StateArg(session, pid));
}

void Alive(DriverSession& session, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 0, 1, "alive [pid]");
    WriteProcess(out, StateArg(session, PidArg(session, args, 0)));
}

void Processes(DriverSession& session, const Args& args, JsonWriter& out)
{
    const bool everyone = EveryoneArg(args, "processes [all]");
    out.Key("processes").BeginArray();
    for (const ProcessState& state : everyone ? SessionProcesses() : session.tree.List()) {
        out.BeginObject();
        WriteProcess(out, state);
        if (everyone)
            out.Field("tracked", session.tree.IsMember(state.pid));
        out.EndObject();
    }
    out.EndArray();
}

void Kill(DriverSession& session, const Args& args, JsonWriter&)
{
    NeedArgs(args, 0, 1, "kill [pid]");
    if (args.empty())
        session.tree.KillAll();
    else if (!session.tree.Kill(static_cast<DWORD>(ParseNumber(args[0], "pid"))))
        throw DriverError("process " + args[0] + " is not one of the started ones");
}

void Cursor(DriverSession&, const Args& args, JsonWriter& out)
{
    NeedArgs(args, 2, 2, "cursor <x> <y>");
    ::SetCursorPos(static_cast<int>(ParseNumber(args[0], "x")), static_cast<int>(ParseNumber(args[1], "y")));
    // The position is read back because the system keeps the cursor within the screen: on a single
    // monitor, an x of -50 comes back as 0.
    POINT at{};
    ::GetCursorPos(&at);
    out.Field("x", at.x).Field("y", at.y);
}

// An answer of ok means the move was requested; the new rectangle shows in "windows" once the
// window's thread has acted.
void Move(DriverSession&, const Args& args, JsonWriter&)
{
    NeedArgs(args, 3, 3, "move <hwnd> <x> <y>");
    // Asynchronous: the window's own thread does the move, as when a player drags it.
    if (!::SetWindowPos(WindowArg(args[0]), nullptr, static_cast<int>(ParseNumber(args[1], "x")),
                        static_cast<int>(ParseNumber(args[2], "y")), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS))
        throw DriverError("SetWindowPos failed (error " + std::to_string(::GetLastError()) + ")");
}

void Quit(DriverSession& session, const Args& args, JsonWriter&)
{
    NeedArgs(args, 0, 0, "quit");
    session.tree.KillAll();
    // Only a flag: RunCommand still returns the answer, and ending the session is left to its
    // owner.
    session.quit = true;
}

// Built at the first call. The keys are views of string literals, which live as long as the
// program. A new command needs a function of the Handler form and a row here.
const std::map<std::string_view, Handler>& CommandTable()
{
    static const std::map<std::string_view, Handler> table = {
        {"start", Start},        {"wait-window", WaitWindow}, {"windows", Windows},   {"boxes", Boxes},
        {"wait-box", WaitBox},   {"auto", Auto},              {"click", Click},       {"command", CommandMessage},
        {"sysmenu", SysMenu},    {"post", Post},              {"send", Send},         {"text", Text},
        {"children", Children},  {"wait-exit", WaitExit},     {"alive", Alive},       {"processes", Processes},
        {"kill", Kill},          {"cursor", Cursor},          {"move", Move},         {"quit", Quit},
        {"select", Select},      {"combo", Combo},
    };
    return table;
}

// `timeout` is added only when true, so a client can tell a wait that ran out from a refused
// command.
std::string ErrorAnswer(const std::string& message, bool timeout = false)
{
    JsonWriter out;
    out.BeginObject().Field("ok", false).Field("error", message);
    if (timeout)
        out.Field("timeout", true);
    out.EndObject();
    return out.Text();
}

} // namespace

std::string RunCommand(DriverSession& session, const std::string& line)
{
    const Command command = ParseCommand(line);
    const auto& table = CommandTable();
    const auto handler = table.find(command.name);
    // An empty line ends up here too, with an empty name.
    if (handler == table.end())
        return ErrorAnswer("unknown command \"" + command.name + "\"");
    try {
        JsonWriter out;
        out.BeginObject().Field("ok", true);
        handler->second(session, command.args, out);
        out.EndObject();
        return out.Text();
    } catch (const DriverTimeout& error) {
        return ErrorAnswer(error.GetErrorMessage(), true);
    } catch (const CException& error) {
        return ErrorAnswer(error.GetErrorMessage());
    } catch (const std::exception& error) {
        return ErrorAnswer(std::string("internal error: ") + error.what());
    }
}
