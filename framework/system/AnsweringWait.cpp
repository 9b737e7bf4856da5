#include "framework/system/AnsweringWait.h"

void AnswerWithoutInput()
{
    MSG msg;
    // Peeking delivers the messages sent from elsewhere; paint is then taken and drawn.
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

void WaitAnswering(DWORD milliseconds)
{
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return;
        const DWORD woke = ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                                       QS_SENDMESSAGE | QS_PAINT);
        if (woke == WAIT_OBJECT_0)
            AnswerWithoutInput();
        else if (woke != WAIT_TIMEOUT)
            return;
    }
}
