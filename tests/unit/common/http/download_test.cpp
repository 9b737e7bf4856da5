// The downloader against real servers on loopback (started by download_servers.py).
#include "common/http/CHTTPDown.h"
#include "common/http/PendingRequest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "common/http/DownloadHost.h"
#include "common/http/DownloadLanes.h"
#include "common/http/PendingRequest.h"
#include "common/http/ResumeJournal.h"
#include "framework/system/StagedFile.h"
#include "framework/system/AppName.h"
#include "common/paths/Separators.h"
#include "launcher/patch/progress/DownloadProgress.h"
#include "tests/support/TestFiles.h"
#include "framework/system/CFileException.h"
#include "framework/system/WinHandles.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {
bool IsReadOnly(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

std::string WindowsPath(const std::string& path) { return WithSeparators(path, '\\'); }

// The body that the fault server serves at `route` ("/ok.dat").
std::string ServedBody(const std::string& route)
{
    const auto body = ReadWhole(Env("KVL_TEST_FAULT_BODIES") + WindowsPath(route));
    EXPECT_TRUE(body) << "no fixture body for " << route;
    return body.value_or("");
}

std::string Fault(const std::string& route) { return Env("KVL_TEST_FAULT_HOST") + route; }

// The request heads the fault server logged for `route`, oldest first.
std::vector<std::string> LoggedRequests(const std::string& route)
{
    std::vector<std::string> found;
    const std::string log = ReadWhole(Env("KVL_TEST_FAULT_LOG")).value_or("");
    const std::string start = "GET " + route + " ";
    for (std::size_t at = 0; (at = log.find(start, at)) != std::string::npos; ++at) {
        if (at > 0 && log[at - 1] != '\n')
            continue;
        found.push_back(log.substr(at, log.find("\n\n", at) - at));
    }
    return found;
}

// Every test works in a folder of its own, emptied before and after.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::string("scratch_") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : m_folder)
            if (c == '/')
                c = '_';
        RemoveFolder();
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        m_target = m_folder + "\\target.dat";
        g_nLastPercent = 0;
    }
    void TearDown() override { RemoveFolder(); }

    // The report hook: the downloader's messages, recorded in m_messages.
    DownloadReport Recorder()
    {
        return [this](const std::string& message) { m_messages.push_back(message); };
    }

    // An earlier copy of the target, read-only as the game's files often are.
    void PlaceOldTarget()
    {
        WriteWhole(m_target, kOldContent);
        ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_READONLY);
    }

    void ExpectTargetUntouched(bool existed)
    {
        if (existed) {
            EXPECT_EQ(ReadWhole(m_target).value_or("<missing>"), kOldContent);
            EXPECT_TRUE(IsReadOnly(m_target));
        } else {
            EXPECT_FALSE(Exists(m_target));
        }
        EXPECT_FALSE(Exists(m_target + PatchInfo::kPartEnding));
    }

    static constexpr const char* kOldContent = "the player's earlier copy";
    std::string m_folder;
    std::string m_target;
    std::vector<std::string> m_messages;

private:
    void RemoveFolder()
    {
        WIN32_FIND_DATAA entry;
        const std::string pattern = m_folder + "\\*";
        ScopedFindHandle search(::FindFirstFileA(pattern.c_str(), &entry));
        if (search) {
            do {
                const std::string path = m_folder + "\\" + entry.cFileName;
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(path.c_str());
            } while (::FindNextFileA(search.Get(), &entry));
        }
        search.Reset();
        ::RemoveDirectoryA(m_folder.c_str());
    }
};

// Records what the launcher's form tells and asks its host; quits at a chosen call of
// KeepGoing. Shows the progress as the launcher's panel would, so that the figures the
// player sees are checked on real downloads.
class RecordingHost : public DownloadHost, public ProgressBars {
public:
    void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override
    {
        arrived.push_back(fileBytes);
        ShowDownloadProgress(*this, {fileBytes, expectedSize, doneBytes, totalBytes});
    }
    bool KeepGoing() override
    {
        ++pumps;
        return quitAtPump == 0 || pumps < quitAtPump;
    }
    void SetFileProgress(int percent) override { fileBar.push_back(percent); }
    void SetTotalProgress(int percent) override { totalBar.push_back(percent); }
    void SetPercentText(const std::string& text) override { texts.push_back(text); }

    int quitAtPump = 0; // 0: never
    int pumps = 0;
    std::uint32_t totalBytes = 1;
    std::uint32_t doneBytes = 0;
    std::vector<std::uint32_t> arrived;
    std::vector<int> fileBar;
    std::vector<int> totalBar;
    std::vector<std::string> texts;
};

// --- stored files ---------------------------------------------------------------------

struct StoredCase {
    const char* name;
    const char* route;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.route; }

class StoredTest : public DownloadTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredTest, BodyReplacesAReadOnlyTarget)
{
    PlaceOldTarget();
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault(GetParam().route), m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody(GetParam().route));
    EXPECT_FALSE(IsReadOnly(m_target));
    EXPECT_FALSE(Exists(m_target + PatchInfo::kPartEnding));
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(StoredTest, BodyCreatesAMissingTarget)
{
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault(GetParam().route), m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody(GetParam().route));
}

TEST_P(StoredTest, BodyGoesStraightIntoAWorkingFile)
{
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault(GetParam().route), m_target, 0, false, CHTTPDown::Target::working), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody(GetParam().route));
    EXPECT_FALSE(Exists(m_target + PatchInfo::kPartEnding));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, StoredTest,
    ::testing::Values(StoredCase{"WithLength", "/ok.dat"},
                      StoredCase{"PartialContent", "/partial.dat"},
                      StoredCase{"SlowDrip", "/drip.dat"},
                      StoredCase{"NestedObject", "/nested/dir/file.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, NginxServesThePatchTree)
{
    const std::string root = Env("KVL_TEST_NGINX_ROOT");
    CHTTPDown down(Recorder());
    for (const char* object : {"KVLClientPatch/LIVE1/Patchinfo/Version.dat",
                               "KVLClientPatch/LIVE1/Data/pack.dat.zip"}) {
        SCOPED_TRACE(object);
        ASSERT_EQ(down.DownloadFile(Env("KVL_TEST_NGINX_HOST") + "/" + object, m_target), 1);
        EXPECT_EQ(ReadWhole(m_target), ReadWhole(root + "\\" + WindowsPath(object)));
    }
}

// --- the request on the wire ----------------------------------------------------------

TEST_F(DownloadTest, RequestBypassesCachesAndAsksForTheWholeObjectPath)
{
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/nested/dir/file.dat"), m_target), 1);
    const auto requests = LoggedRequests("/nested/dir/file.dat");
    ASSERT_FALSE(requests.empty());
    const std::string& head = requests.back();
    EXPECT_EQ(head.substr(0, head.find('\n')), "GET /nested/dir/file.dat HTTP/1.1");
    EXPECT_NE(head.find("\nPragma: no-cache"), std::string::npos) << head;
    EXPECT_NE(head.find("\nAccept: */*"), std::string::npos) << head;
    EXPECT_NE(head.find("\nUser-Agent: " + AfxGetAppName() + "\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\nHost: " + Env("KVL_TEST_FAULT_HOST")), std::string::npos) << head;
    EXPECT_EQ(head.find("Authorization"), std::string::npos) << head;
}

// A cookie the server sets is neither kept nor sent back.
TEST_F(DownloadTest, RequestsCarryNoCookies)
{
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/cookie.dat"), m_target), 1);
    ASSERT_EQ(down.DownloadFile(Fault("/cookie.dat"), m_target), 1);
    CHTTPDown later(Recorder());
    ASSERT_EQ(later.DownloadFile(Fault("/nested/dir/file.dat"), m_target), 1);
    for (const char* route : {"/cookie.dat", "/nested/dir/file.dat"}) {
        for (const std::string& head : LoggedRequests(route))
            EXPECT_EQ(head.find("\nCookie:"), std::string::npos) << head;
    }
}

// --- failures -------------------------------------------------------------------------

enum class Server { fault, closedPort, literal };

struct FailureCase {
    const char* name;
    Server server;
    std::string address; // a route on the server, or the whole address for `literal`
    std::vector<std::string> messages;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    std::string Address() const
    {
        const FailureCase& c = GetParam();
        switch (c.server) {
        case Server::fault: return Fault(c.address);
        case Server::closedPort: return Env("KVL_TEST_CLOSED_HOST") + c.address;
        case Server::literal: break;
        }
        return c.address;
    }
};

TEST_P(FailureTest, FailsAndLeavesTheTargetAsItWas)
{
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "target existed" : "target missing");
        if (existed)
            PlaceOldTarget();
        m_messages.clear();
        CHTTPDown down(Recorder());
        EXPECT_EQ(down.DownloadFile(Address(), m_target), 0);
        ExpectTargetUntouched(existed);
        EXPECT_EQ(m_messages, GetParam().messages);
        ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(m_target.c_str());
    }
}

TEST_P(FailureTest, LeavesNoWorkingFileBehind)
{
    CHTTPDown down(Recorder());
    EXPECT_EQ(down.DownloadFile(Address(), m_target, 0, false, CHTTPDown::Target::working), 0);
    EXPECT_FALSE(Exists(m_target));
    EXPECT_FALSE(Exists(m_target + PatchInfo::kPartEnding));
    EXPECT_EQ(m_messages, GetParam().messages);
}

// One downloader serves a whole pass, from one server or another: whatever broke down in
// one download, the next ones still arrive whole.
TEST_P(FailureTest, TheSameDownloaderGoesOnAfterIt)
{
    const std::string pack = "KVLClientPatch/LIVE1/Data/pack.dat.zip";
    const auto packBody = ReadWhole(Env("KVL_TEST_NGINX_ROOT") + "\\" + WindowsPath(pack));
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target), 1);
    EXPECT_EQ(down.DownloadFile(Address(), m_target), 0);
    ASSERT_EQ(down.DownloadFile(Fault("/nested/dir/file.dat"), m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody("/nested/dir/file.dat"));
    EXPECT_EQ(down.DownloadFile(Address(), m_target), 0);
    ASSERT_EQ(down.DownloadFile(Env("KVL_TEST_NGINX_HOST") + "/" + pack, m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), packBody);
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody("/ok.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Responses, FailureTest,
    ::testing::Values(
        FailureCase{"NotFound", Server::fault, "/missing.dat", {}},
        FailureCase{"NotFoundWithLengthZero", Server::fault, "/missing-empty.dat", {}},
        FailureCase{"ServerError", Server::fault, "/error.dat", {}},
        FailureCase{"Unauthorized", Server::fault, "/auth.dat", {}},
        FailureCase{"ProxyAuthenticationRequired", Server::fault, "/proxy-auth.dat", {}},
        FailureCase{"BodyShorterThanItsLength", Server::fault, "/short.dat", {}},
        FailureCase{"ResetInTheBody", Server::fault, "/reset.dat", {}},
        // Without a length, a body that just stops may be a half of one.
        FailureCase{"WithoutLength", Server::fault, "/no-length.dat", {}},
        FailureCase{"CutWithoutLength", Server::fault, "/cut.dat", {}},
        FailureCase{"ChunkedCutBeforeItsLastChunk", Server::fault, "/chunked-cut.dat", {}},
        // WinINet ends the cut one like a whole one, so neither is taken.
        FailureCase{"ChunkedWhole", Server::fault, "/chunked.dat", {}},
        FailureCase{"StalledInTheBody", Server::fault, "/stall.dat", {}},
        FailureCase{"StalledBeforeTheHead", Server::fault, "/stall-head.dat", {}},
        FailureCase{"NobodyListens", Server::closedPort, "/ok.dat", {}},
        FailureCase{"AddressWithoutSlash", Server::literal, "127.0.0.1", {"NotInternetConnect"}},
        FailureCase{"PortOutOfRange", Server::literal, "127.0.0.1:65536/ok.dat", {}},
        FailureCase{"AddressTooLong", Server::fault, "/" + std::string(520, 'a'), {}},
        FailureCase{"ObjectTooLong", Server::fault, "/" + std::string(256, 'o'), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, TooLongAddressesNeverReachTheServer)
{
    CHTTPDown down(Recorder());
    const std::string object(256, 'o');
    EXPECT_EQ(down.DownloadFile(Fault("/" + object), m_target), 0);
    EXPECT_TRUE(LoggedRequests("/" + object).empty());
    // 255 characters still fit: the request goes out (and finds nothing there).
    const std::string longest(255, 'o');
    EXPECT_EQ(down.DownloadFile(Fault("/" + longest), m_target), 0);
    EXPECT_FALSE(LoggedRequests("/" + longest).empty());
}

TEST_F(DownloadTest, AnnouncedLengthZeroSucceedsWithoutTouchingTheTarget)
{
    CHTTPDown down(Recorder());
    EXPECT_EQ(down.DownloadFile(Fault("/empty.dat"), m_target), 1);
    ExpectTargetUntouched(false);

    PlaceOldTarget();
    EXPECT_EQ(down.DownloadFile(Fault("/empty.dat"), m_target), 1);
    ExpectTargetUntouched(true);
}

// A working file an earlier run left never passes for this download's: the body replaces
// it, an empty answer removes it.
TEST_F(DownloadTest, AWorkingFileLeftBeforeGivesWay)
{
    CHTTPDown down(Recorder());
    for (const char* route : {"/ok.dat", "/empty.dat"}) {
        SCOPED_TRACE(route);
        PlaceOldTarget();
        EXPECT_EQ(down.DownloadFile(Fault(route), m_target, 0, false, CHTTPDown::Target::working), 1);
        if (std::string(route) == "/empty.dat")
            EXPECT_FALSE(Exists(m_target));
        else
            EXPECT_EQ(ReadWhole(m_target), ServedBody(route));
        ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(m_target.c_str());
    }
}

TEST_F(DownloadTest, UncreatableLocalFileIsReportedByItsName)
{
    const std::string path = m_folder + "\\no such folder\\target.dat";
    CHTTPDown down(Recorder());
    EXPECT_EQ(down.DownloadFile(Fault("/ok.dat"), path), 0);
    EXPECT_EQ(m_messages,
              std::vector<std::string>{"CreateFile[" + path + "] Fail!"});
}

TEST_F(DownloadTest, TargetHeldOpenByAnotherProgramRaisesAFileError)
{
    PlaceOldTarget();
    ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        ScopedHandle held(::CreateFileA(m_target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        CHTTPDown down(Recorder());
        EXPECT_THROW(down.DownloadFile(Fault("/ok.dat"), m_target), CFileException);
    }
    EXPECT_EQ(ReadWhole(m_target), kOldContent);
    EXPECT_FALSE(Exists(m_target + PatchInfo::kPartEnding));
}

TEST_F(DownloadTest, StagedFileLeftByAnEarlierRunIsReplaced)
{
    const std::string staged = m_target + PatchInfo::kPartEnding;
    WriteWhole(staged, "left over from a crash");
    ::SetFileAttributesA(staged.c_str(), FILE_ATTRIBUTE_READONLY);
    CHTTPDown down(Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody("/ok.dat"));
    EXPECT_FALSE(Exists(staged));
}

// --- the launcher's form --------------------------------------------------------------

// What the download did, told apart, and the same as 1 or 0: only a failure is 0.
TEST_F(DownloadTest, TheResultSaysWhatHappened)
{
    using Result = CHTTPDown::Result;
    const struct {
        const char* route;
        int quitAtPump;
        Result result;
        int stored;
    } cases[] = {
        {"/ok.dat", 0, Result::stored, 1},
        {"/partial.dat", 0, Result::stored, 1},
        {"/empty.dat", 0, Result::empty, 1},
        {"/missing-empty.dat", 0, Result::failed, 0},
        {"/missing.dat", 0, Result::failed, 0},
        {"/short.dat", 0, Result::failed, 0},
        {"/drip.dat", 2, Result::quitting, 1},
        {"/stall-head.dat", 3, Result::quitting, 1},
        {"/auth.dat", 1, Result::quitting, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        for (const bool asInt : {false, true}) {
            RecordingHost host;
            host.quitAtPump = c.quitAtPump;
            CHTTPDown down(host, Recorder());
            if (asInt)
                EXPECT_EQ(down.DownloadFile(Fault(c.route), m_target, 5000, false), c.stored);
            else
                EXPECT_EQ(down.Fetch(Fault(c.route), m_target, 5000, false), c.result);
            EXPECT_EQ(Exists(m_target), c.result == Result::stored);
            ::DeleteFileA(m_target.c_str());
        }
    }
}

TEST_F(DownloadTest, QuittingDuringTheBodyReturns1AndDiscardsWhatArrived)
{
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "target existed" : "target missing");
        if (existed)
            PlaceOldTarget();
        RecordingHost host;
        host.quitAtPump = 2;
        CHTTPDown down(host, Recorder());
        EXPECT_EQ(down.DownloadFile(Fault("/drip.dat"), m_target, 3000, true), 1);
        EXPECT_EQ(host.pumps, 2) << "no read after the quit";
        ExpectTargetUntouched(existed);
        ::SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(m_target.c_str());
    }
}

// A silent server ends the download within the stall time-out (the test run sets it short),
// and the launcher's window is served all the while.
TEST_F(DownloadTest, AStallEndsInTimeWhileTheWindowIsServed)
{
    for (const char* route : {"/stall.dat", "/stall-head.dat"}) {
        SCOPED_TRACE(route);
        RecordingHost host;
        CHTTPDown down(host, Recorder());
        const ULONGLONG started = ::GetTickCount64();
        EXPECT_EQ(down.DownloadFile(Fault(route), m_target, 8000, true), 0);
        const ULONGLONG took = ::GetTickCount64() - started;
        EXPECT_LT(took, StallTimeoutMs() + 5000u);
        EXPECT_GE(took, StallTimeoutMs() - 100u);
        // About every 50 ms while waiting; a pump stopped for the stall gives a handful.
        EXPECT_GT(host.pumps, static_cast<int>(StallTimeoutMs() / 200));
        ExpectTargetUntouched(false);
    }
}

TEST_F(DownloadTest, QuittingDuringAStallReturns1AtOnce)
{
    RecordingHost host;
    host.quitAtPump = 5;
    CHTTPDown down(host, Recorder());
    EXPECT_EQ(down.DownloadFile(Fault("/stall-head.dat"), m_target, 8000, true), 1);
    EXPECT_EQ(host.pumps, 5);
    ExpectTargetUntouched(false);
}

TEST_F(DownloadTest, CredentialRequestsAreDrainedWhilePumpingThenFail)
{
    for (const char* route : {"/auth.dat", "/proxy-auth.dat"}) {
        SCOPED_TRACE(route);
        RecordingHost pumping;
        CHTTPDown down(pumping, Recorder());
        EXPECT_EQ(down.DownloadFile(Fault(route), m_target, 5000, false), 0);
        EXPECT_GT(pumping.pumps, 0);

        // A quit ends the draining, and the download says so rather than that it failed.
        RecordingHost quitting;
        quitting.quitAtPump = 1;
        CHTTPDown quitDown(quitting, Recorder());
        EXPECT_EQ(quitDown.Fetch(Fault(route), m_target, 5000, false), CHTTPDown::Result::quitting);
        EXPECT_EQ(quitting.pumps, 1);
        ExpectTargetUntouched(false);
    }
}

// A read takes what has arrived, up to 64 KB: the bars and the pump follow every read, and
// a body at hand comes in reads far larger than a kilobyte.
TEST_F(DownloadTest, ProgressAndPumpFollowEveryReadOfUpTo64Kilobytes)
{
    RecordingHost host;
    host.totalBytes = 600000;
    host.doneBytes = 300000;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/large.dat"), m_target, 300000, true), 1);
    EXPECT_EQ(ReadWhole(m_target), ServedBody("/large.dat"));
    ASSERT_GE(host.arrived.size(), 2u);
    std::uint32_t largest = host.arrived.front();
    for (std::size_t i = 1; i < host.arrived.size(); ++i) {
        EXPECT_LE(host.arrived[i] - host.arrived[i - 1], PendingRequest::kReadSize) << "after read " << i;
        largest = std::max(largest, host.arrived[i] - host.arrived[i - 1]);
    }
    EXPECT_GT(largest, 1024u);
    EXPECT_EQ(host.arrived.back(), 300000u);
    EXPECT_EQ(host.fileBar.back(), 100);
    EXPECT_EQ(host.totalBar.back(), 100);
    EXPECT_EQ(host.texts.back(), "100%");
    for (std::size_t i = 1; i < host.texts.size(); ++i)
        EXPECT_NE(host.texts[i], host.texts[i - 1]);
    EXPECT_EQ(g_nLastPercent, 100);
    // The last read is the one of 0 bytes that ends the body; the bars are set after it too.
    EXPECT_EQ(host.fileBar.size(), host.totalBar.size());
    EXPECT_EQ(static_cast<int>(host.fileBar.size()), host.pumps);
}

// The stall time-out counts silence only: a line that brings a few bytes at a time, each
// pause shorter than the time-out, finishes however long the whole body takes, and every
// byte reaches the bars as it arrives.
TEST_F(DownloadTest, SlowLinesFinish)
{
    for (const char* route : {"/byte-per-100ms.dat", "/10-bytes-per-500ms.dat"}) {
        SCOPED_TRACE(route);
        const std::string body = ServedBody(route);
        RecordingHost host;
        CHTTPDown down(host, Recorder());
        ASSERT_EQ(down.DownloadFile(Fault(route), m_target, static_cast<std::uint32_t>(body.size()), true), 1);
        EXPECT_EQ(ReadWhole(m_target), body);
        // Reads are not held back until a buffer fills: about one per piece the line sent.
        EXPECT_GE(host.arrived.size(), body.size() / (std::string(route) == "/byte-per-100ms.dat" ? 4 : 20));
    }
}

TEST_F(DownloadTest, OverallFigurePasses100WhenTheArchiveIsLargerThanListed)
{
    RecordingHost host;
    host.totalBytes = 4000;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target, 1000, true), 1);
    EXPECT_EQ(host.fileBar.back(), 100);
    EXPECT_EQ(host.totalBar.back(), 125);
    EXPECT_EQ(host.texts.back(), "125%");
}

TEST_F(DownloadTest, UnknownExpectedSizeFillsOnlyTheFileBar)
{
    RecordingHost host;
    host.totalBytes = 100000;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target, 0, true), 1);
    ASSERT_FALSE(host.fileBar.empty());
    for (int percent : host.fileBar)
        EXPECT_EQ(percent, 100);
    EXPECT_TRUE(host.totalBar.empty());
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(DownloadTest, ProgressOffStillPumpsAndShowsNothing)
{
    RecordingHost host;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.DownloadFile(Fault("/ok.dat"), m_target, 1, false), 1);
    EXPECT_GT(host.pumps, 0);
    EXPECT_TRUE(host.fileBar.empty());
    EXPECT_TRUE(host.totalBar.empty());
    EXPECT_TRUE(host.texts.empty());
}

// --- continuing a kept part -----------------------------------------------------------

class MemoryJournal final : public ResumeJournal {
public:
    std::optional<ResumeNote> Find(const std::string& localPath) override
    {
        const auto found = notes.find(localPath);
        return found == notes.end() ? std::nullopt : std::optional<ResumeNote>(found->second);
    }
    void Note(const std::string& localPath, const ResumeNote& note) override { notes[localPath] = note; }
    void Drop(const std::string& localPath) override { notes.erase(localPath); }

    std::map<std::string, ResumeNote> notes;
};

constexpr std::uint32_t kResumeBody = 300000;
constexpr std::size_t kKeptPart = 100000;

// The Range header of a logged request head, or "" without one.
std::string RangeOf(const std::string& head)
{
    const std::string name = "\nRange: ";
    const auto at = head.find(name);
    if (at == std::string::npos)
        return "";
    const auto value = at + name.size();
    return head.substr(value, head.find('\n', value) - value);
}

struct ResumeCase {
    const char* name;
    const char* route;
    const char* notedValidator;
    std::uint32_t listedSize;   // what the caller expects; the noted length is kResumeBody
    bool rangeAsked;            // the first request asks for the rest
    std::size_t requests;       // 2: the answer was not taken, the whole body asked for again
    bool continued;             // the kept part stayed and the rest was appended
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class ResumeTest : public DownloadTest, public ::testing::WithParamInterface<ResumeCase> {};

// A part of the archive as an earlier version of it was served: whatever the answer, the
// file ends as the body served now, never as the two spliced.
TEST_P(ResumeTest, EndsWithTheServedBodyAndNeverSplicesTwo)
{
    const ResumeCase& c = GetParam();
    const std::string body = ServedBody(c.route);
    const std::string kept = std::string(c.route) == "/resume/changed.dat" ? std::string(kKeptPart, 'o')
                                                                           : body.substr(0, kKeptPart);
    WriteWhole(m_target, kept);
    const std::size_t earlier = LoggedRequests(c.route).size();
    MemoryJournal journal;
    journal.notes[m_target] = ResumeNote{kResumeBody, c.notedValidator};
    RecordingHost host;
    host.totalBytes = kResumeBody;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.Fetch(Fault(c.route), m_target, c.listedSize, true, journal), CHTTPDown::Result::stored);
    EXPECT_EQ(ReadWhole(m_target), body);
    EXPECT_TRUE(journal.notes.empty()) << "a whole file keeps no note";

    auto requests = LoggedRequests(c.route);
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(earlier));
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(RangeOf(requests[0]), c.rangeAsked ? "bytes=100000-" : "");
    if (c.rangeAsked) {
        EXPECT_NE(requests[0].find(std::string("\nIf-Range: ") + c.notedValidator + "\n"), std::string::npos)
            << requests[0];
    }
    if (c.requests > 1) {
        EXPECT_EQ(RangeOf(requests[1]), "");
    }
    // The bars count the kept part as arrived; after a fresh start they begin at 0.
    ASSERT_FALSE(host.arrived.empty());
    EXPECT_EQ(host.arrived.front() > kKeptPart, c.continued);
    EXPECT_EQ(host.arrived.back(), kResumeBody);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ResumeTest,
    ::testing::Values(
        ResumeCase{"TheRestByETag", "/resume/ranged.dat", "\"v1\"", kResumeBody, true, 1, true},
        ResumeCase{"TheRestByDate", "/resume/dated.dat", "Tue, 22 Dec 2026 23:26:00 GMT", kResumeBody, true, 1, true},
        ResumeCase{"WholeBodyToARange", "/resume/no-ranges.dat", "\"v1\"", kResumeBody, true, 1, false},
        ResumeCase{"RangeStartingElsewhere", "/resume/elsewhere.dat", "\"v1\"", kResumeBody, true, 2, false},
        ResumeCase{"RangeNotSatisfiable", "/resume/refused.dat", "\"v1\"", kResumeBody, true, 2, false},
        ResumeCase{"ValidatorChanged", "/resume/changed.dat", "\"v1\"", kResumeBody, true, 1, false},
        ResumeCase{"ListedSizeChanged", "/resume/ranged.dat", "\"v1\"", kResumeBody - 1, false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A download the player stopped keeps what arrived with its note, and the next attempt
// continues it.
TEST_F(DownloadTest, AStoppedDownloadIsContinuedByTheNextAttempt)
{
    const std::string body = ServedBody("/resume/drip.dat");
    MemoryJournal journal;
    RecordingHost quitting;
    quitting.quitAtPump = 4;
    CHTTPDown down(quitting, Recorder());
    EXPECT_EQ(down.Fetch(Fault("/resume/drip.dat"), m_target, kResumeBody, true, journal),
              CHTTPDown::Result::quitting);
    ASSERT_EQ(journal.notes.count(m_target), 1u);
    EXPECT_EQ(journal.notes[m_target], (ResumeNote{kResumeBody, "\"v1\""}));
    const std::string kept = ReadWhole(m_target).value_or("");
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), body.size());
    EXPECT_EQ(kept, body.substr(0, kept.size()));

    RecordingHost host;
    host.totalBytes = kResumeBody;
    CHTTPDown later(host, Recorder());
    ASSERT_EQ(later.Fetch(Fault("/resume/drip.dat"), m_target, kResumeBody, true, journal),
              CHTTPDown::Result::stored);
    EXPECT_EQ(ReadWhole(m_target), body);
    EXPECT_EQ(RangeOf(LoggedRequests("/resume/drip.dat").back()), "bytes=" + std::to_string(kept.size()) + "-");
    EXPECT_GT(host.arrived.front(), kept.size());
    EXPECT_TRUE(journal.notes.empty());
}

// A line that resets every 64 KB brings a 1 MB file in, each request asking for the rest.
TEST_F(DownloadTest, ALineResetEvery64KilobytesBringsTheFileIn)
{
    MemoryJournal journal;
    RecordingHost host;
    CHTTPDown down(host, Recorder());
    ASSERT_EQ(down.Fetch(Fault("/resume/flaky.dat"), m_target, 1 << 20, true, journal), CHTTPDown::Result::stored);
    EXPECT_EQ(ReadWhole(m_target), ServedBody("/resume/flaky.dat"));
    const auto requests = LoggedRequests("/resume/flaky.dat");
    ASSERT_GE(requests.size(), 16u);
    EXPECT_EQ(RangeOf(requests[0]), "");
    std::uint64_t last = 0;
    for (std::size_t i = 1; i < requests.size(); ++i) {
        const std::string range = RangeOf(requests[i]);
        ASSERT_EQ(range.rfind("bytes=", 0), 0u) << requests[i];
        const std::uint64_t from = std::stoull(range.substr(6));
        EXPECT_GT(from, last) << "request " << i;
        last = from;
    }
}

// A body whose answer names no version cannot be continued: a cut leaves nothing, and the
// next attempt asks for the whole body.
TEST_F(DownloadTest, ACutBodyWithoutAVersionIsNotKept)
{
    MemoryJournal journal;
    CHTTPDown down(Recorder());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(down.Fetch(Fault("/resume/unnamed.dat"), m_target, kResumeBody, false, journal),
                  CHTTPDown::Result::failed);
        EXPECT_FALSE(Exists(m_target));
        EXPECT_TRUE(journal.notes.empty());
    }
    for (const std::string& head : LoggedRequests("/resume/unnamed.dat"))
        EXPECT_EQ(RangeOf(head), "");
}
}


// --- several downloads at once --------------------------------------------------------

// The lanes' ends, results and progress as the caller takes them.
struct LaneRecord {
    std::vector<std::size_t> ended;
    std::map<std::size_t, CHTTPDown::Result> results;
    std::map<std::size_t, std::vector<std::uint64_t>> arrived;
};

DownloadLanes::Progress RecordProgress(LaneRecord& record)
{
    return [&record](std::size_t key, std::uint64_t bytes, std::uint32_t) { record.arrived[key].push_back(bytes); };
}

// Takes every end until the lanes have nothing more in flight.
void TakeEnds(DownloadLanes& lanes, LaneRecord& record)
{
    while (const std::optional<std::size_t> key = lanes.NextEnded())
        record.ended.push_back(*key);
}

// A download waiting on a silent server holds up none of the others: they end first, each
// with its body whole, and the silent one still ends at its own stall time-out.
TEST_F(DownloadTest, LanesEndEachDownloadOnItsOwnWhileAnotherStalls)
{
    const std::vector<const char*> routes = {"/stall-head.dat", "/drip.dat", "/ok.dat", "/large.dat"};
    RecordingHost host;
    LaneRecord record;
    DownloadLanes lanes(routes.size(), host, Recorder(), RecordProgress(record));
    for (std::size_t key = 0; key < routes.size(); ++key) {
        const std::string path = m_target + std::to_string(key);
        ASSERT_TRUE(lanes.Start(key, [&record, key, path, route = routes[key]](CHTTPDown& down) {
            record.results[key] = down.Fetch(Fault(route), path, 1, true, CHTTPDown::Target::working);
        }));
    }
    EXPECT_TRUE(lanes.Full());
    TakeEnds(lanes, record);

    ASSERT_EQ(record.ended.size(), routes.size());
    EXPECT_EQ(record.ended.back(), 0u) << "the stalled download ended last";
    EXPECT_EQ(record.results[0], CHTTPDown::Result::failed);
    for (std::size_t key = 1; key < routes.size(); ++key) {
        SCOPED_TRACE(routes[key]);
        EXPECT_EQ(record.results[key], CHTTPDown::Result::stored);
        EXPECT_EQ(ReadWhole(m_target + std::to_string(key)), ServedBody(routes[key]));
        ASSERT_FALSE(record.arrived[key].empty());
        EXPECT_TRUE(std::is_sorted(record.arrived[key].begin(), record.arrived[key].end()));
        EXPECT_EQ(record.arrived[key].back(), ServedBody(routes[key]).size());
    }
    // The window was served all the while the silent server was waited for.
    EXPECT_GT(host.pumps, static_cast<int>(StallTimeoutMs() / 200));
    EXPECT_FALSE(lanes.Stopping());
}

// A quit while downloads are in flight ends every one of them where it stands: a part that
// can be continued stays with its note, and nothing more is taken.
TEST_F(DownloadTest, AQuitEndsEveryLaneAndKeepsTheContinuablePart)
{
    RecordingHost host;
    MemoryJournal journal;
    LaneRecord record;
    // The player quits once part of the archive has arrived.
    const auto progress = [&](std::size_t key, std::uint64_t bytes, std::uint32_t) {
        record.arrived[key].push_back(bytes);
        if (key == 0 && bytes > 0 && host.quitAtPump == 0)
            host.quitAtPump = host.pumps + 1;
    };
    DownloadLanes lanes(2, host, Recorder(), progress);
    const std::string kept = m_target + "0";
    ASSERT_TRUE(lanes.Start(0, [&](CHTTPDown& down) {
        record.results[0] = down.Fetch(Fault("/resume/drip.dat"), kept, kResumeBody, true, journal);
    }));
    ASSERT_TRUE(lanes.Start(1, [&](CHTTPDown& down) {
        record.results[1] = down.Fetch(Fault("/stall-head.dat"), m_target + "1", 1, true, CHTTPDown::Target::working);
    }));
    TakeEnds(lanes, record);

    EXPECT_TRUE(lanes.Stopping());
    EXPECT_TRUE(record.ended.empty()) << "a quit takes no end";
    EXPECT_EQ(host.pumps, host.quitAtPump) << "the host is not asked again once it said to quit";
    EXPECT_EQ(record.results[0], CHTTPDown::Result::quitting);
    EXPECT_EQ(record.results[1], CHTTPDown::Result::quitting);
    ASSERT_EQ(journal.notes.count(kept), 1u);
    const std::string part = ReadWhole(kept).value_or("");
    EXPECT_GT(part.size(), 0u);
    EXPECT_EQ(part, ServedBody("/resume/drip.dat").substr(0, part.size()));
    EXPECT_FALSE(Exists(m_target + "1"));
    EXPECT_FALSE(lanes.Start(2, [](CHTTPDown&) {})) << "stopped lanes take nothing more";
}

// What a download's work throws reaches the caller when its end is taken; the other
// downloads are stopped when the lanes go, and a download that never began sends nothing.
TEST_F(DownloadTest, AnErrorOfOneLaneReachesTheCallerAndTheOthersStop)
{
    RecordingHost host;
    LaneRecord record;
    const std::size_t before = LoggedRequests("/ok.dat").size();
    {
        DownloadLanes lanes(3, host, Recorder(), RecordProgress(record));
        ASSERT_TRUE(lanes.Start(0, [&](CHTTPDown& down) {
            record.results[0] = down.Fetch(Fault("/stall-head.dat"), m_target + "0", 1, true, CHTTPDown::Target::working);
        }));
        ASSERT_TRUE(lanes.Start(1, [](CHTTPDown&) { throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, "lane.dat"); }));
        try {
            lanes.NextEnded();
            ADD_FAILURE() << "the lane's error was not thrown";
        } catch (const CFileException& error) {
            EXPECT_EQ(error.m_cause, CFileException::diskFull);
        }
        ASSERT_TRUE(lanes.Start(2, [&](CHTTPDown& down) {
            record.results[2] = down.Fetch(Fault("/ok.dat"), m_target + "2", 1, true, CHTTPDown::Target::working);
        }));
    }
    EXPECT_EQ(record.results[0], CHTTPDown::Result::quitting);
    EXPECT_EQ(record.results.count(2), 0u);
    EXPECT_EQ(LoggedRequests("/ok.dat").size(), before);
}
