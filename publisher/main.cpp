// kvlpublish: the studio's tool that writes the patch server's tree.
#include <cstdio>

#include "framework/system/CFileException.h"
#include "publisher/Options.h"
#include "publisher/PublishError.h"
#include "publisher/StopSignal.h"
#include "publisher/TerminalCheck.h"
#include "publisher/TerminalProgress.h"
#include "publisher/TerminalText.h"

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseOptions(argc - 1, argv + 1);
    } catch (const PublishError& e) {
        // The fault first and alone: the whole usage text would bury it.
        WriteText(stderr, std::string(e.what()) + "\n" + kUsageLine + "\nkvlpublish --help lists every option.\n");
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    CatchStopRequests();
    // Progress and messages share stderr, so that they stay in order on the terminal.
    TerminalProgress progress(stderr, IsTerminal(stderr));
    try {
        progress.Finished(Publish(options.request, progress));
        return 0;
    } catch (const PublishError& e) {
        progress.Refused(std::string(e.what()) + "\nThe published tree is as it was.");
    } catch (const CFileException& e) {
        progress.Refused(e.GetErrorMessage() + "\nThe published tree is as it was.");
    }
    return 1;
}
