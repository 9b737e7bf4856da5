// kvldriver: drives a program under test from inside its Wine session. It starts the
// program, then answers one command per input line with one JSON line (README.md).
// The first line it writes says it is ready.
#include <windows.h>

#include "tests/driver/BoxWatcher.h"
#include "tests/driver/Commands.h"
#include "tests/driver/DriverError.h"
#include "tests/driver/JsonWriter.h"
#include "tests/driver/ProcessTree.h"
#include "tests/driver/StdioLines.h"

int main()
{
    const ULONGLONG startTick = ::GetTickCount64();
    // Asking for the desktop makes Wine start its desktop process now, as the driver's
    // child. Started later by the program under test, it would join the job and die with
    // the tree, taking the desktop from everybody else in the session.
    ::GetDesktopWindow();
    try {
        ProcessTree tree;
        BoxWatcher boxes(tree, startTick);
        DriverSession session{tree, boxes, startTick};
        JsonWriter hello;
        hello.BeginObject().Field("ok", true).Field("ready", true).Field("pid", ::GetCurrentProcessId()).EndObject();
        StdioLines io;
        io.WriteLine(hello.Text());
        std::string line;
        // The end of the input means the harness is gone: end the tree as on "quit".
        while (!session.quit && io.ReadLine(line))
            io.WriteLine(RunCommand(session, line));
        tree.KillAll();
    } catch (const CException& error) {
        JsonWriter failure;
        failure.BeginObject().Field("ok", false).Field("error", error.GetErrorMessage()).EndObject();
        StdioLines::WriteLine(failure.Text());
        return 1;
    }
    return 0;
}
