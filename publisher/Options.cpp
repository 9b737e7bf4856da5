/*
 * Turns the command line into an Options value and holds the help text. ParseOptions sets the
 * defaults, walks the arguments once and only then checks what the chosen mode needs, so options
 * may come in any order. The values of a build tree are filled in last, when it is known which of
 * them the command line gave. Bad input ends in a PublishError that names the option or value at
 * fault.
 */
#include "publisher/Options.h"

#include <string_view>

#include "common/config/PatchConfig.h"
#include "kvl_settings.h"
#include "publisher/BuildTrust.h"
#include "publisher/PublishError.h"
#include "publisher/Retention.h"

// The defaults and limits in this text are written out by hand, apart from the base path, so a
// changed constant or range in ParseOptions needs a change here too.
std::string UsageText()
{
    return std::string(kUsageLine) + "\n"
           "\n"
           "Writes the patch server's tree for version N of the game in DIR/" + BuiltInPatchConfig().basePath +
           ", from the game's\n"
           "build folder and the launcher's install prefix, over the tree published there before.\n"
           "\n"
           "  --tree DIR        the server's document root\n"
           "  --new-tree        start a new tree: needed when DIR holds no published tree yet (DIR is\n"
           "                    made when missing)\n"
           "  --build DIR       the game build, as a player's game folder must hold it\n"
           "  --version N       the new version, above the published one\n"
           "  --launcher DIR    the launcher's install prefix (KVL.exe, ZervaKVL.bin, imgdecoder.dll, main2.dat)\n"
           "  --folder NAME     the server folder of the game's files (default Client)\n"
           "  --new-file PATH   list this build file under [NEWFILES] too (repeatable)\n"
           "  --signing-ca FILE the CA (PEM) that the programs' signing certificate chains to\n"
           "  --signer SHA256   an accepted signer's certificate thumbprint (repeatable; default: the\n"
           "                    build setting KVL_SIGNER_SHA256)\n"
           "  --trust-from DIR  the Windows build tree whose programs are published: its signing CA,\n"
           "                    signers and publisher keys, for those not given above\n"
           "  --publisher-key FILE  the publisher's P-256 private key (PEM): signs the release statement\n"
           "                    Patchinfo/Release.dat (and Patchinfo/Manifest.dat with Patchinfo/Manifest.sig)\n"
           "  --new-key         sign with another key than the published manifest's (a key rotation)\n"
           "  --allow-removals  publish a build that removes more than half of the published files,\n"
           "                    or the game's program\n"
           "  --valid-days N    how long the release statement is believed (default 30, at most 366)\n"
           "  --delta-versions K  give each changed file a delta from each of its last K published\n"
           "                    contents (default 3, 0 for none; files above 256 MiB get none)\n"
           "\n"
           "       kvlpublish --tree DIR --renew [--publisher-key FILE] [--valid-days N]\n"
           "\n"
           "Publishes the tree again, its files unchanged, under the next version with a new expiry.\n"
           "\n"
           "       kvlpublish --tree DIR --prune [--keep-versions K] [--keep-days D]\n"
           "\n"
           "Removes the objects that no kept release names: the newest K releases (default 3) and\n"
           "every release that was current within the last D days (default 30) are kept.\n"
           "\n"
           "A publishing or renewing run prints to stdout what changed on the server, in the order\n"
           "to upload it to a CDN's origin: \"object\" (new, never changing), \"changed\" and \"removed\"\n"
           "(fixed addresses: purge them from caches), \"entry\" (upload last, purge).\n";
}

namespace {

std::int32_t ParseVersion(std::string_view text)
{
    std::int64_t value = 0;
    const std::string wrong = "--version needs a whole number from 1 up, not \"" + std::string(text) + "\".";
    // Ten digits are as many as INT32_MAX (2147483647) has, and any ten fit the 64-bit value, so
    // the loop cannot overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        throw PublishError(wrong);
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw PublishError(wrong);
        value = value * 10 + (c - '0');
    }
    // Catches what the length lets through: "2147483648" has ten digits but is one too many.
    if (value > INT32_MAX)
        throw PublishError("--version " + std::string(text) + " is too large.");
    return static_cast<std::int32_t>(value);
}

// Both ends of the range are allowed: with 1 to 1000, "1000" passes and "1001" is refused. A sign
// is not a digit, so "-1" and "+5" are refused as well.
std::int32_t ParseCount(std::string_view option, std::string_view text, std::int32_t lowest, std::int32_t highest)
{
    std::int64_t value = 0;
    bool digits = !text.empty() && text.size() <= 6;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    // The digits flag is tested first, since the value means nothing when the text held another
    // character.
    if (!digits || value < lowest || value > highest)
        throw PublishError(std::string(option) + " needs a whole number from " + std::to_string(lowest) + " to " +
                           std::to_string(highest) + ", not \"" + std::string(text) + "\".");
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Reading starts at argv[0], so the caller passes the arguments without the program's name. When
// an option that holds a single value is repeated, the last one stands.
Options ParseOptions(int argc, const char* const* argv)
{
    Options options;
    // The build setting is only a start: the first --signer replaces it, and so does --trust-from
    // when no --signer is given.
    options.request.trust.signers = KVL_SIGNER_SHA256;
    options.prune.keepVersions = kDefaultKeepVersions;
    options.prune.keepDays = kDefaultKeepDays;
    // These flags tell a given value from a default. The signers already hold the build setting,
    // so looking at the string would not show whether the command line set them.
    bool signersGiven = false;
    bool versionGiven = false;
    bool caGiven = false;
    std::string trustFrom;
    for (int i = 0; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Returns at once, so help works without the options a mode needs; a wrong argument before
        // it still throws.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        if (option == "--new-tree") {
            options.request.newTree = true;
            continue;
        }
        if (option == "--new-key") {
            options.request.newKey = true;
            continue;
        }
        if (option == "--allow-removals") {
            options.request.allowRemovals = true;
            continue;
        }
        // When both are given, the last one decides the mode.
        if (option == "--renew" || option == "--prune") {
            options.mode = option == "--renew" ? Options::Mode::renew : Options::Mode::prune;
            continue;
        }
        // The options without a value are dealt with above, so whatever arrives here must have one
        // following. An unknown word at the very end also lands here, which is why the message
        // names both cases.
        if (i + 1 >= argc)
            throw PublishError("Unknown option or missing value: \"" + std::string(option) + "\".");
        // The next argument is taken as it is, even when it looks like an option: "--tree --renew"
        // makes "--renew" the tree's folder and leaves the mode alone.
        const std::string value = argv[++i];
        if (option == "--tree")
            options.request.treeRoot = value;
        else if (option == "--build")
            options.request.buildFolder = value;
        else if (option == "--version") {
            options.request.version = ParseVersion(value);
            versionGiven = true;
        } else if (option == "--launcher")
            options.request.launcherPrefix = value;
        else if (option == "--folder")
            options.request.serverFolder = value;
        else if (option == "--new-file")
            options.request.newFiles.push_back(value);
        else if (option == "--publisher-key")
            options.request.publisherKey = value;
        else if (option == "--valid-days")
            options.request.validDays = ParseCount(option, value, 1, kMostValidDays);
        else if (option == "--delta-versions")
            options.request.deltaVersions = ParseCount(option, value, 0, 16);
        else if (option == "--keep-versions")
            options.prune.keepVersions = ParseCount(option, value, 1, 1000);
        else if (option == "--keep-days")
            options.prune.keepDays = ParseCount(option, value, 0, 3650);
        else if (option == "--signing-ca") {
            options.request.trust.caFile = value;
            caGiven = true;
        } else if (option == "--trust-from")
            trustFrom = value;
        else if (option == "--signer") {
            // The first signer drops the default and later ones are joined with ";": "--signer A
            // --signer B" gives "A;B".
            options.request.trust.signers = (signersGiven ? options.request.trust.signers + ";" : "") + value;
            signersGiven = true;
        } else
            throw PublishError("Unknown option \"" + std::string(option) + "\".");
    }
    const PublishRequest& r = options.request;
    // Pruning has a request of its own, so the root is copied before the return for the other
    // modes below.
    options.prune.treeRoot = r.treeRoot;
    // Renewing and pruning need only the tree. Their return comes before the build tree is read,
    // so --trust-from has no effect on them.
    if (options.mode != Options::Mode::publish) {
        if (r.treeRoot.empty())
            throw PublishError("--tree is needed.");
        return options;
    }
    if (r.treeRoot.empty() || r.buildFolder.empty() || r.launcherPrefix.empty() || !versionGiven)
        throw PublishError("--tree, --build, --version and --launcher are all needed.");
    // Read only after the required options are known to be there, so an incomplete command line
    // fails before this folder is touched.
    if (!trustFrom.empty()) {
        // What the command line names itself stands; the build tree fills in the rest.
        const BuildTrust trust = ReadBuildTrust(trustFrom);
        if (!caGiven)
            options.request.trust.caFile = trust.signingCa;
        if (!signersGiven)
            options.request.trust.signers = trust.signers;
        // No option sets the accepted keys, so they are taken over without a test for a given
        // value.
        options.request.acceptedKeys = trust.publisherKeys;
    }
    return options;
}
