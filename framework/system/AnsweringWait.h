// Waits on the user-interface thread that keep its windows answering without running
// anything inside the caller: what other threads and programs send to the thread's
// windows is answered and they repaint, but their input waits until the caller is done.
// Windows only.
#pragma once

#include <windows.h>

// Answers what is waiting to be sent to the thread's windows and paints those that need it.
void AnswerWithoutInput();

// Returns after `milliseconds`, the thread's windows answering meanwhile.
void WaitAnswering(DWORD milliseconds);
