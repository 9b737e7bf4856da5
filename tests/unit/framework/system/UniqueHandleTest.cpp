// The move-only handle owner: which handles it closes, and that closing one never
// changes the thread's last error, which the code that failed may still have to read.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "framework/system/WinHandles.h"
#endif

#include "framework/system/UniqueHandle.h"

namespace {

// The error a platform call leaves for its caller: GetLastError on Windows, errno here.
void SetThreadError(unsigned long code)
{
#ifdef _WIN32
    ::SetLastError(code);
#else
    errno = static_cast<int>(code);
#endif
}

unsigned long ThreadError()
{
#ifdef _WIN32
    return ::GetLastError();
#else
    return static_cast<unsigned long>(errno);
#endif
}

constexpr unsigned long kCloseError = 9;  // what a close that goes wrong leaves behind

// Handles are small numbers; 0 is none. Every close is recorded.
struct CountingTraits {
    using Handle = int;
    static std::vector<int>& Closed()
    {
        static std::vector<int> closed;
        return closed;
    }
    static Handle Null() { return 0; }
    static bool IsValid(Handle h) { return h != 0; }
    static void Close(Handle h)
    {
        Closed().push_back(h);
        SetThreadError(kCloseError);
    }
};
using Owner = UniqueHandle<CountingTraits>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { CountingTraits::Closed().clear(); }
};

TEST_F(UniqueHandleTest, ResetClosesOnlyTheHandleItGivesUp)
{
    struct Case {
        const char* name;
        int held;
        int next;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"another handle", 5, 6, {5}},
        {"the handle it holds", 5, 5, {}},
        {"none", 5, 0, {5}},
        {"a handle after none", 0, 6, {}},
        {"none after none", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingTraits::Closed().clear();
        Owner owner(c.held);
        owner.Reset(c.next);
        EXPECT_EQ(CountingTraits::Closed(), c.closed);
        EXPECT_EQ(owner.Get(), c.next);
        CountingTraits::Closed().clear();
        {
            Owner gone = std::move(owner);
        }
        EXPECT_EQ(CountingTraits::Closed(), (c.next != 0 ? std::vector<int>{c.next} : std::vector<int>{}))
            << "the handle taken is closed once, by its last owner";
    }
}

TEST_F(UniqueHandleTest, ClosingKeepsTheThreadsLastError)
{
    constexpr unsigned long kReason = 2;  // why the call before the clean-up failed
    {
        Owner owner(5);
        SetThreadError(kReason);
        owner.Reset(6);
        EXPECT_EQ(ThreadError(), kReason) << "after Reset";
        SetThreadError(kReason);
    }
    EXPECT_EQ(ThreadError(), kReason) << "after the owner's end";
    EXPECT_EQ(CountingTraits::Closed(), (std::vector<int>{5, 6}));
}

#ifdef _WIN32
TEST_F(UniqueHandleTest, AKernelHandleResetToItselfStaysOpen)
{
    ScopedHandle event(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    event.Reset(event.Get());
    ASSERT_TRUE(::SetEvent(event.Get())) << "error " << ::GetLastError();
    EXPECT_EQ(::WaitForSingleObject(event.Get(), 0), WAIT_OBJECT_0);
}
#endif

} // namespace
