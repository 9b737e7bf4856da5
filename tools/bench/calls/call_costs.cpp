// Unit prices of the profile: what one platform call that the launcher makes costs under
// Wine, with a real window on the display. Each call is repeated and timed as a whole.
//
//   call_costs.exe [REPEATS]     (run in a scratch folder)
//
// Prints one line per call: "name us=microseconds-per-call".
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include "BareClock.h"

namespace {
// Shared by each Price call; main sets it from the argument and lowers it before the last,
// session-opening price.
int g_repeats = 2000;

// Times the whole loop and divides, so the price includes the loop and the std::function call.
// 2000 repeats in 0.05 s print as 25.0 microseconds. The index lets a call vary its input; index 0
// is seen twice, once untimed.
void Price(const char* name, const std::function<void(int)>& call)
{
    call(0);  // the first call may pay for loading or caching
    const double start = BareSeconds();
    for (int i = 0; i < g_repeats; ++i)
        call(i);
    std::printf("%s us=%.1f\n", name, (BareSeconds() - start) * 1e6 / g_repeats);
    // Puts each finished price out before the next call runs, even when stdout is redirected and
    // buffered.
    std::fflush(stdout);
}

// Dispatches until the queue is empty and never waits for a message. Paint messages come through
// here too, so a Price body that calls it pays for the repaint it caused.
void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which the floor turns into 10 repeats.
    if (argc > 1)
        g_repeats = std::max(10, std::atoi(argv[1]));
    // The progress bar class has to be registered before the bar can be created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    HWND frame = ::CreateWindowExA(0, "STATIC", "call costs", WS_POPUP | WS_VISIBLE, 50, 50, 600, 100,
                                   nullptr, nullptr, nullptr, nullptr);
    HWND bar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 10, 10, 417, 12,
                                 frame, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    // The child id 2 is the one the GetDlgItem price looks up.
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 313, 17, frame,
                                   reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // Works off the messages and first paints of the new windows, so that the first price meets an
    // empty queue.
    Drain();

    MSG msg;
    Price("PeekMessageA(empty queue)", [&](int) { ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); });
    Price("GetQueueStatus", [&](int) { ::GetQueueStatus(QS_ALLINPUT); });
    Price("GetDlgItem", [&](int) { ::GetDlgItem(frame, 2); });
    // The position runs through 0 to 99 and wraps, so successive calls differ. One step is about 4
    // of the bar's 417 pixels, enough to give each call something to redraw.
    Price("PBM_SETPOS+paint", [&](int i) {
        ::SendMessageA(bar, PBM_SETPOS, i % 100, 0);
        Drain();
    });
    // After the untimed call the bar already stands at 50, so this is the message without a change
    // of position, and no queue is drained.
    Price("PBM_SETPOS(same)", [&](int) { ::SendMessageA(bar, PBM_SETPOS, 50, 0); });
    // Odd and even indexes differ in the last digit of the file name, so the text changes on each
    // timed call after the first.
    Price("SetWindowTextA+paint", [&](int i) {
        ::SetWindowTextA(label, (i & 1) ? "Check Files.. data\\d01\\s02\\file000001.dat" : "Check Files.. data\\d01\\s02\\file000002.dat");
        Drain();
    });
    Price("SetWindowTextA(same)", [&](int) { ::SetWindowTextA(label, "same text"); });
    {
        // What a paint of the bar would pay per repaint if it asked for them: an off-screen
        // picture of its size, and the screen's colour depth.
        HDC screen = ::GetDC(frame);
        // Creation and deletion share one price, which also keeps bitmaps from piling up over the
        // repeats.
        Price("CreateCompatibleBitmap+DeleteObject", [&](int) { ::DeleteObject(::CreateCompatibleBitmap(screen, 417, 12)); });
        Price("GetDeviceCaps(BITSPIXEL)", [&](int) { ::GetDeviceCaps(screen, BITSPIXEL); });
        Price("GetDeviceCaps(RASTERCAPS)", [&](int) { ::GetDeviceCaps(screen, RASTERCAPS); });
        ::ReleaseDC(frame, screen);
    }

    ::CreateDirectoryA("f", nullptr);
    // The 1 KB file that the later file calls work on; block and written are reused by the staged
    // writes further down.
    HANDLE made = ::CreateFileA("f\\a.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    char block[1024] = {};
    ::WriteFile(made, block, sizeof block, &written, nullptr);
    ::CloseHandle(made);
    Price("CreateFileA(open)+CloseHandle", [&](int) {
        ::CloseHandle(::CreateFileA("f\\a.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    });
    Price("SetFileAttributesA", [&](int) { ::SetFileAttributesA("f\\a.dat", FILE_ATTRIBUTE_NORMAL); });
    // No step creates none.dat, so the prices marked missing measure a failed lookup.
    Price("SetFileAttributesA(missing)", [&](int) { ::SetFileAttributesA("f\\none.dat", FILE_ATTRIBUTE_NORMAL); });
    // Has to run before the 300 files are made, to give the price in a sparsely filled folder.
    Price("FindFirstFileA+FindClose", [&](int) {
        WIN32_FIND_DATAA data;
        ::FindClose(::FindFirstFileA("f\\a.dat", &data));
    });
    // Fills the folder with n0.dat to n299.dat. They stay, so the file prices after this loop are
    // taken in the crowded folder.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f\\n" + std::to_string(i) + ".dat";
        ::CloseHandle(::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    Price("FindFirstFileA+FindClose(300 beside)", [&](int) {
        WIN32_FIND_DATAA data;
        ::FindClose(::FindFirstFileA("f\\n150.dat", &data));
    });
    // The pattern is an exact name, so the second step finds nothing more; the difference from the
    // price above is the cost of asking.
    Price("FindFirstFileA+FindNextFileA+FindClose(300 beside)", [&](int) {
        WIN32_FIND_DATAA data;
        HANDLE search = ::FindFirstFileA("f\\n150.dat", &data);
        ::FindNextFileA(search, &data);
        ::FindClose(search);
    });
    // A failed search returns no handle, so there is nothing to close.
    Price("FindFirstFileA(missing)", [&](int) {
        WIN32_FIND_DATAA data;
        ::FindFirstFileA("f\\none.dat", &data);
    });
    Price("GetFileAttributesExA", [&](int) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        ::GetFileAttributesExA("f\\a.dat", GetFileExInfoStandard, &data);
    });
    Price("CreateDirectoryA(existing)", [&](int) { ::CreateDirectoryA("f", nullptr); });
    // Back and forth: each move goes to the name the last one freed, as a staged file
    // goes into the place of a new file.
    Price("MoveFileExA(to a free name)", [&](int i) {
        ::MoveFileExA((i & 1) ? "f\\b.dat" : "f\\a.dat", (i & 1) ? "f\\a.dat" : "f\\b.dat", MOVEFILE_REPLACE_EXISTING);
    });
    // The moves may end on either name. With 11 repeats the last index is 10, which moves a.dat to
    // b.dat, so it is moved back here for the replace below to have a target.
    if (::GetFileAttributesA("f\\a.dat") == INVALID_FILE_ATTRIBUTES)
        ::MoveFileExA("f\\b.dat", "f\\a.dat", 0);
    // The staged file is opened without sharing, so it must be closed before the move can take it.
    // Each round replaces the a.dat left by the one before.
    Price("CreateFileA(new)+WriteFile(1 KB)+CloseHandle+MoveFileExA(replace)", [&](int) {
        HANDLE staged = ::CreateFileA("f\\a.dat.part", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::WriteFile(staged, block, sizeof block, &written, nullptr);
        ::CloseHandle(staged);
        ::MoveFileExA("f\\a.dat.part", "f\\a.dat", MOVEFILE_REPLACE_EXISTING);
    });
    // Deleting c.dat in the same call makes the next CREATE_ALWAYS create a new file instead of
    // emptying an old one.
    Price("CreateFileA(new)+WriteFile(1 KB)+CloseHandle+DeleteFileA", [&](int) {
        HANDLE made = ::CreateFileA("f\\c.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::WriteFile(made, block, sizeof block, &written, nullptr);
        ::CloseHandle(made);
        ::DeleteFileA("f\\c.dat");
    });
    Price("DeleteFileA(missing)", [&](int) { ::DeleteFileA("f\\none.dat"); });
    Price("GetFileAttributesA(missing)", [&](int) { ::GetFileAttributesA("f\\none.dat"); });
    Price("CreateEventA+CloseHandle", [&](int) { ::CloseHandle(::CreateEventA(nullptr, FALSE, FALSE, nullptr)); });
    // The timer is killed in the call that set it, so none is left running for the next price.
    Price("SetTimer+KillTimer", [&](int) {
        ::SetTimer(frame, 7, 16, nullptr);
        ::KillTimer(frame, 7);
    });
    Price("GetDC+ReleaseDC", [&](int) { ::ReleaseDC(label, ::GetDC(label)); });
    // Opened once outside the price, which then holds only the seek and the read.
    HANDLE file = ::CreateFileA("f\\a.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = ::CreateFileA("f\\b.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Offsets stay within 0 to 511, inside the 1024-byte file, so no read starts at its end.
    Price("SetFilePointer+ReadFile(1 byte)", [&](int i) {
        char byte;
        DWORD got;
        ::SetFilePointer(file, i % 512, nullptr, FILE_BEGIN);
        ::ReadFile(file, &byte, 1, &got, nullptr);
    });
    ::CloseHandle(file);
    // Year 123 counts from 1900 and the month stays 0, so index 30 gives 3 January 2023. Days stop
    // at 28, and -1 leaves the runtime to work out daylight saving.
    Price("_mktime64", [&](int i) {
        std::tm fields{};
        fields.tm_year = 123;
        fields.tm_mday = 1 + i % 28;
        fields.tm_isdst = -1;
        ::_mktime64(&fields);
    });
    // Each index converts a different second.
    Price("_localtime64_s", [&](int i) {
        std::tm fields{};
        const __time64_t t = 1700000000 + i;
        ::_localtime64_s(&fields, &t);
    });
    // Session opening gets a twentieth of the repeats: 2000 becomes 100, while 100 would give 5
    // and is raised to 10. Any price added below this line runs at the reduced count.
    g_repeats = std::max(10, g_repeats / 20);
    // Opens and closes a session without connecting to a server, so no network answer is part of
    // the price.
    Price("InternetOpenA+InternetCloseHandle", [&](int) {
        ::InternetCloseHandle(::InternetOpenA("call_costs", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    });
    ::DestroyWindow(frame);
    return 0;
}
