// kvlpublish: the studio's tool that writes the patch server's tree.
#include <cstdio>

#include "common/config/PatchConfig.h"
#include "common/signed/UtcText.h"
#include "framework/system/CFileException.h"
#include "publisher/Options.h"
#include "publisher/PreviousRelease.h"
#include "publisher/PublishError.h"
#include "publisher/Renew.h"
#include "publisher/StopSignal.h"
#include "publisher/TerminalCheck.h"
#include "publisher/TerminalProgress.h"
#include "publisher/TerminalText.h"
#include "publisher/TreeFolders.h"

namespace {

// Players refuse an expired statement: the studio hears of it a week before.
constexpr std::int64_t kWarnBefore = 7 * 86400;

void WarnOfExpiry(std::int64_t expires)
{
    if (expires - UtcNow() >= kWarnBefore)
        return;
    WriteText(stderr, "Warning: the published release statement expires on " + FormatUtc(expires) +
                          " (UTC); players refuse it from then on. Run kvlpublish --renew (or publish) before.\n");
}

int RunPrune(const PruneRequest& request)
{
    try {
        const PruneSummary s = Prune(request);
        std::fprintf(stderr, "Kept %u releases and %u objects; removed %u releases and %u objects (%s).\n",
                     s.releasesKept, s.objectsKept, s.releasesRemoved, s.objectsRemoved,
                     SizeText(s.bytesRemoved).c_str());
        if (const auto current = ReadPreviousRelease(FoldersOf(request.treeRoot).base))
            WarnOfExpiry(current->statement.expires);
        return 0;
    } catch (const PublishError& e) {
        WriteText(stderr, std::string(e.what()) + "\nWhat was removed is named by no kept release.\n");
    } catch (const CFileException& e) {
        WriteText(stderr, e.GetErrorMessage() + "\nWhat was removed is named by no kept release.\n");
    }
    return 1;
}

} // namespace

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
    if (options.mode == Options::Mode::prune)
        return RunPrune(options.prune);
    CatchStopRequests();
    // Progress and messages share stderr, so that they stay in order on the terminal.
    TerminalProgress progress(stderr, IsTerminal(stderr));
    try {
        const PublishSummary summary = options.mode == Options::Mode::renew ? Renew(options.request, progress)
                                                                            : Publish(options.request, progress);
        progress.Finished(summary);
        WarnOfExpiry(summary.delivery.expires);
        // The addresses go to stdout, apart from the progress, for the tools that upload.
        PrintDeliveryPlan(stdout, summary.delivery, BuiltInPatchConfig().basePath);
        return 0;
    } catch (const PublishError& e) {
        progress.Refused(std::string(e.what()) + "\nThe published tree is as it was.");
    } catch (const CFileException& e) {
        progress.Refused(e.GetErrorMessage() + "\nThe published tree is as it was.");
    }
    return 1;
}
