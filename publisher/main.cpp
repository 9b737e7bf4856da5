// kvlpublish: the studio's tool that writes the patch server's tree.
#include <cstdio>

#include "framework/system/CFileException.h"
#include "publisher/Options.h"
#include "publisher/PublishError.h"
#include "publisher/TerminalProgress.h"
#include "publisher/TerminalCheck.h"

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseOptions(argc - 1, argv + 1);
    } catch (const PublishError& e) {
        std::fprintf(stderr, "%s\n\n%s", e.what(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    // Progress and messages share stderr, so that they stay in order on the terminal.
    TerminalProgress progress(stderr, IsTerminal(stderr));
    try {
        progress.Finished(Publish(options.request, progress));
        return 0;
    } catch (const PublishError& e) {
        progress.Interrupted();
        std::fprintf(stderr, "%s\nThe published tree is as it was.\n", e.what());
    } catch (const CFileException& e) {
        progress.Interrupted();
        std::fprintf(stderr, "%s\nThe published tree is as it was.\n", e.GetErrorMessage().c_str());
    }
    return 1;
}
