// Throughput of the launcher's form of the downloader (progress on, the main window's
// paced message pump and panel after every read) against a bare WinINet loop of 1024-byte reads with
// one WriteFile each, on the same file and server, alternating in one process.
//
//   http_bench.exe ADDRESS ROUNDS
//
// Prints one line: bytes=... rounds=... bare_mb_s=... launcher_mb_s=... ratio=...
// (ratio = launcher throughput / bare throughput).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include "common/http/CHTTPDown.h"
#include "common/http/DownloadHost.h"
#include "common/http/HttpAddress.h"
#include "common/http/InternetHandle.h"
#include "framework/system/WinHandles.h"
#include "framework/window/Pace.h"
#include "launcher/shell/PacedPanel.h"
#include "launcher/shell/PumpInterval.h"
#include "launcher/patch/progress/DownloadProgress.h"
#include "launcher/ui/controls/CProgressCtrlX.h"
#include "launcher/ui/controls/CTransparentStatic2.h"

namespace {
// Divides the performance counter by its frequency, both as doubles so fractions of a second
// survive. The zero point is arbitrary, so callers only use the difference between two calls.
double Seconds()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The transport alone: no progress, no pump, no staged file. Returns the bytes stored.
unsigned long long BareLoop(const std::string& address, const char* localPath)
{
    // An address that cannot be split yields 0 bytes, which main reports as nothing fetched.
    const auto parts = SplitServerAddress(address);
    if (!parts)
        return 0;
    const std::string host(parts->host);
    const std::string object(parts->object);
    InternetHandle session(::InternetOpenA("http_bench", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    InternetHandle connection(::InternetConnectA(session.Get(), host.c_str(), parts->port, nullptr,
                                                 nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    const char* types[] = {"*/*", nullptr};
    // RELOAD and NO_CACHE_WRITE make each round fetch from the server; a copy served from the
    // local cache would time the disk instead of the transport. KEEP_CONNECTION asks for the
    // connection to stay open after the response.
    InternetHandle request(::HttpOpenRequestA(
        connection.Get(), nullptr, object.c_str(), "HTTP/1.1", nullptr, types,
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
            INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES,
        0));
    // This one test also covers the session and the connection: WinINet refuses to build on a null
    // handle, so an earlier failure ends up here as a null request.
    if (!request || !::HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0))
        return 0;
    // CREATE_ALWAYS empties the file left by the previous round, so each round writes it from the
    // start.
    ScopedHandle file(::CreateFileA(localPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    char buffer[1024];
    INTERNET_BUFFERSA record = {};
    record.dwStructSize = sizeof record;
    record.lpvBuffer = buffer;
    unsigned long long total = 0;
    for (;;) {
        // The field is both input and output: it goes in as the room in the buffer and comes back
        // as the bytes read. Without the reset, a short read of 300 bytes would cap the next read
        // at 300.
        record.dwBufferLength = sizeof buffer;
        // IRF_NO_WAIT returns what has already arrived, so a read may bring fewer than 1024 bytes
        // before the end; only a length of 0 means the end. A failed read leaves the loop the same
        // way, and shows only as a total smaller than expected.
        if (!::InternetReadFileExA(request.Get(), &record, IRF_NO_WAIT, 0) || record.dwBufferLength == 0)
            break;
        DWORD written = 0;
        ::WriteFile(file.Get(), buffer, record.dwBufferLength, &written, nullptr);
        total += record.dwBufferLength;
    }
    return total;
}

// A window like the launcher's panel: its two progress bars and percent label, fed as the
// launcher's main window feeds its panel (bars at the display's pace, PacedPanel) and
// with its message pump (the queue looked at every 4 ms).
class PanelHost : public DownloadHost, public ProgressBars {
public:
    explicit PanelHost(std::uint32_t totalBytes) : m_nTotalBytes(totalBytes)
    {
        // Registers the progress bar class, which has to happen before the two bars below are
        // created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        m_window = ::CreateWindowExA(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     400, 160, nullptr, nullptr, nullptr, nullptr);
        m_fileBar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 360, 20,
                                      m_window, nullptr, nullptr, nullptr);
        m_totalBar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 40, 360,
                                       20, m_window, nullptr, nullptr, nullptr);
        m_label = ::CreateWindowExA(WS_EX_TRANSPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 70, 100, 20,
                                    m_window, nullptr, nullptr, nullptr);
        // The panel's own controls: its gradient bars and its transparent label.
        m_fileX.SubclassWindow(m_fileBar);
        m_totalX.SubclassWindow(m_totalBar);
        m_labelX.SubclassWindow(m_label);
        m_fileX.SetGradientColors(RGB(192, 1, 1), RGB(255, 81, 81));
        m_totalX.SetGradientColors(RGB(0, 65, 197), RGB(28, 157, 233));
        for (CProgressCtrlX* bar : {&m_fileX, &m_totalX}) {
            bar->SetBackgroundColor(RGB(202, 202, 202));
            bar->SetBorders(RECT{0, 0, 0, 0});
        }
        // The paced panel's timer is tied to this window, which is how KeepGoing recognises its
        // WM_TIMER messages.
        m_paced.SetTimerWindow(m_window);
    }
    // Destroying the parent destroys the bars and the label with it. The body runs before the
    // members are destroyed, so the subclassing controls still exist while their windows go.
    ~PanelHost() { ::DestroyWindow(m_window); }
    // m_screen holds a reference to this object, so a copy would draw into the original's windows.
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override
    {
        // The host passes itself as the bars: the figures come back through the setters below, go
        // on to m_paced, and reach the windows through Screen.
        ShowDownloadProgress(*this, {fileBytes, expectedSize, 0, m_nTotalBytes});
    }
    bool KeepGoing() override
    {
        // Called far more often than the queue needs looking at; between due times it costs only
        // this check.
        if (!m_pumpPace.Due())
            return true;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessage has taken WM_QUIT off the queue, so it is posted again for any later
            // message loop before the download is told to stop.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            // Timer messages the paced panel accepts end here; the window is a plain STATIC, whose
            // own procedure knows nothing of them.
            if (msg.message == WM_TIMER && msg.hwnd == m_window && m_paced.OnTimer(msg.wParam))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        return true;
    }
    void SetFileProgress(int percent) override { m_paced.SetFileProgress(percent); }
    void SetTotalProgress(int percent) override { m_paced.SetTotalProgress(percent); }
    void SetPercentText(const std::string& text) override { m_paced.SetPercentText(text); }

private:
    // What reaches the bars. Like the launcher's panel, a bar is only told a position it
    // does not show yet.
    class Screen final : public PanelDisplay {
    public:
        explicit Screen(PanelHost& host) noexcept : m_host(host) {}
        void SetStatusText(const std::string&) override {}
        void SetPercentText(const std::string& text) override { ::SetWindowTextA(m_host.m_label, text.c_str()); }
        void SetFileProgress(int percent) override { SetBar(m_host.m_fileBar, m_host.m_nFilePos, percent); }
        void SetTotalProgress(int percent) override { SetBar(m_host.m_totalBar, m_host.m_nTotalPos, percent); }

    private:
        PanelHost& m_host;
    };
    // `shown` is the caller's record for that one bar, updated with each message sent. Starting
    // from 0, the percentages 0, 41, 41, 42 send two messages, for 41 and 42.
    static void SetBar(HWND bar, int& shown, int percent)
    {
        if (percent == shown)
            return;
        shown = percent;
        ::SendMessageA(bar, PBM_SETPOS, percent, 0);
    }

    // Declared before m_paced, which is constructed with a reference to it; members are
    // initialised in this order.
    Screen m_screen{*this};
    PacedPanel m_paced{m_screen};
    // Pace takes seconds: an interval of 4 ms becomes 0.004. The floating-point divisor keeps the
    // result from being cut to 0.
    Pace m_pumpPace{kPumpIntervalMs / 1000.0};
    std::uint32_t m_nTotalBytes;
    // Both records start at 0, the position of a newly created progress bar.
    int m_nFilePos = 0;
    int m_nTotalPos = 0;
    HWND m_window;
    HWND m_fileBar;
    HWND m_totalBar;
    HWND m_label;
    CProgressCtrlX m_fileX;
    CProgressCtrlX m_totalX;
    CTransparentStatic2 m_labelX;
};
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: http_bench ADDRESS ROUNDS\n");
        return 2;
    }
    const std::string address = argv[1];
    const int rounds = std::atoi(argv[2]);

    // The size of this untimed fetch is the reference for the rounds: each bare fetch must match
    // it, and the launcher's downloader is given it as the expected size.
    const unsigned long long bytes = BareLoop(address, "bench_bare.dat"); // warms both ends
    if (bytes == 0) {
        std::fprintf(stderr, "http_bench: nothing fetched from %s\n", address.c_str());
        return 1;
    }
    // The panel and the downloader take 32-bit sizes, so the test file has to be smaller than 4
    // GiB.
    PanelHost host(static_cast<std::uint32_t>(bytes));
    CHTTPDown down(host, [](const std::string& message) { std::fprintf(stderr, "message: %s\n", message.c_str()); });

    double bare = 0, launcher = 0;
    for (int i = 0; i < rounds; ++i) {
        double start = Seconds();
        // A round that fails or comes up short ends the program without a result line, so the
        // averages cover complete transfers only.
        if (BareLoop(address, "bench_bare.dat") != bytes)
            return 1;
        bare += Seconds() - start;

        start = Seconds();
        if (down.DownloadFile(address, "bench_launcher.dat", static_cast<std::uint32_t>(bytes), true) != 1)
            return 1;
        launcher += Seconds() - start;
    }
    // Both sides moved the same bytes, so the throughput ratio reduces to bare seconds over
    // launcher seconds. With 50 MB and 4 rounds, 2.0 s bare and 2.5 s launcher give 100 and 80
    // MB/s, ratio 0.8.
    const double megabytes = static_cast<double>(bytes) * rounds / 1e6;
    std::printf("bytes=%llu rounds=%d bare_mb_s=%.2f launcher_mb_s=%.2f ratio=%.3f\n", bytes, rounds,
                megabytes / bare, megabytes / launcher, bare / launcher);
    return 0;
}
