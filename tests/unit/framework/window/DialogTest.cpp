// The dialog layer on real windows: commands reach the handlers, an escaping exception
// becomes the default error box without ending the program, and the modal loop's
// handling of WM_QUIT.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/window/AfxMessageBox.h"
#include "framework/window/CDialog.h"
#include "framework/system/CFileException.h"
#include "framework/window/CWinApp.h"

namespace {

constexpr UINT kTemplate = 200;
constexpr UINT kGo = 300;
constexpr UINT kThrow = 301;

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kTemplate) {}
    std::vector<UINT> commands;
    int initCount = 0;

protected:
    BOOL OnInitDialog() override
    {
        ++initCount;
        return TRUE;
    }
    BOOL OnCommand(UINT id, UINT) override
    {
        commands.push_back(id);
        if (id == kThrow)
            throw CFileException(CFileException::sharingViolation, ERROR_SHARING_VIOLATION, "data\\locked.dat");
        return TRUE;
    }
};

// Dispatches what is waiting without blocking.
void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxRecorder::Start(); }
    void TearDown() override { MessageBoxRecorder::Stop(); }
};

TEST_F(DialogTest, ModelessDialogFromTemplateReceivesButtonClicks)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.initCount, 1);
    ::SendMessageA(dlg.GetDlgItem(kGo), BM_CLICK, 0, 0);
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), 0);
    Drain();
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{kGo, kGo}));
}

TEST_F(DialogTest, EscapingExceptionShowsTheDefaultBoxAndTheNextMessageIsHandled)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kThrow, BN_CLICKED), 0);
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), 0);
    Drain();
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{kThrow, kGo}));
    ASSERT_EQ(MessageBoxRecorder::Texts().size(), 1u);
    const std::string& text = MessageBoxRecorder::Texts()[0];
    EXPECT_NE(text.find("data\\locked.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("used by another program"), std::string::npos) << text;
}

TEST_F(DialogTest, ModalDialogEndsWithTheResultOfItsCommand)
{
    TestDialog dlg;
    // Queued before the loop starts; the loop dispatches them in order.
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
    struct Closer : TestDialog {
        BOOL OnInitDialog() override
        {
            PostMessage(WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), 0);
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return TRUE;
        }
    } closer;
    EXPECT_EQ(closer.DoModal(), IDOK);
    EXPECT_EQ(closer.commands, (std::vector<UINT>{kGo}));
    EXPECT_FALSE(::IsWindow(closer.GetSafeHwnd()));
    Drain();
}

// A WM_QUIT that reaches a modal loop ends the dialog and is posted again, with its exit
// code, for the loop outside; with an application object and without one.
TEST_F(DialogTest, QuitDuringModalLoopEndsItAndIsPostedAgainWithItsCode)
{
    struct Quitter : TestDialog {
        BOOL OnInitDialog() override
        {
            ::PostQuitMessage(7);
            return TRUE;
        }
    };
    for (const bool withApp : {false, true}) {
        SCOPED_TRACE(withApp ? "with an application object" : "without an application object");
        std::optional<CWinApp> app;
        if (withApp)
            app.emplace();
        Quitter quitter;
        EXPECT_EQ(quitter.DoModal(), -1);
        MSG msg;
        ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 7u);
        EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posted once";
    }
}

} // namespace
