/*
 * Refuses a publishing run by throwing PublishError; a check that returns has passed. The folder
 * checks work on the document root, the build folder and what exists on disk, while the removal
 * check sets the published history against the new build's files. Paths are compared in the form
 * TreeFiles::ComparablePath gives, file names in the form FoldedName gives. The checks keep no
 * state between them, and the request's flags can waive only a missing root, a missing tree or
 * large removals.
 */
#include "publisher/TreeGuards.h"

#include <set>

#include "common/config/PatchConfig.h"
#include "publisher/ListedPath.h"
#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"

namespace {

// The game's own program, which the launcher starts: a build without it is no game.
constexpr char kGameProgram[] = "KVL_Release.exe";

// True when `inner` is `outer` or lies below it; both comparable paths.
bool Inside(const std::string& inner, const std::string& outer)
{
    if (inner.compare(0, outer.size(), outer) != 0)
        return false;
    // A common prefix is not enough: "/a/bc" starts with "/a/b" but is its neighbour, as the next
    // character is no slash. An `outer` that ends in a slash, such as "/", has its separator
    // inside the prefix already.
    return inner.size() == outer.size() || outer.back() == '/' || inner[outer.size()] == '/';
}

std::string ServerFolder()
{
    std::string base = BuiltInPatchConfig().basePath;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

}  // namespace

void CheckTreePlace(const PublishRequest& request)
{
    const std::string& root = request.treeRoot;
    const std::string base = ServerFolder();
    // The tree's own folder given for the root: a second tree would grow inside it,
    // where no player looks.
    const std::string full = TreeFiles::ComparablePath(root);
    // The leading slash makes the match cover whole folder names: with base "patch", "/srv/patch"
    // matches and "/srv/mypatch" does not.
    const std::string ending = FoldedName("/" + base);
    const bool endsLikeTree =
        full.size() > ending.size() && FoldedName(full.substr(full.size() - ending.size())) == ending;
    // The information folder gives away a tree whose path does not end in this base path.
    if (endsLikeTree || TreeFiles::IsFolder(root + "/" + kPatchInfoFolder)) {
        std::string message =
            "--tree \"" + root + "\" is a published tree's folder itself; --tree takes the server's document root";
        // The hint is cut from the root as it was typed. "/srv/www/patch/" with base "patch" loses
        // its slash, then 5 + 1 characters, and leaves "/srv/www". A root typed as just "patch"
        // has nothing in front to suggest, so the hint is left out.
        std::string written = root;
        while (written.size() > 1 && written.back() == '/')
            written.pop_back();
        if (endsLikeTree && written.size() > base.size() + 1)
            message += ", here \"" + written.substr(0, written.size() - base.size() - 1) + "\"";
        throw PublishError(message + ", below which the tree lies in " + base + "/.");
    }
    if (!TreeFiles::Exists(root) && !request.newTree)
        throw PublishError("The document root \"" + root +
                           "\" does not exist. Check --tree; to start a new tree there, give --new-tree.");
    const std::string build = TreeFiles::ComparablePath(request.buildFolder);
    // Equal folders are refused here, since Inside counts a folder as inside itself.
    if (Inside(full, build))
        throw PublishError("--tree \"" + root + "\" lies inside --build \"" + request.buildFolder +
                           "\": the server's tree would be published as part of the game. Put them side by side.");
    if (Inside(build, full))
        throw PublishError("--build \"" + request.buildFolder + "\" lies inside --tree \"" + root +
                           "\": the game's build would be served as it is. Put them side by side.");
}

void CheckNewTree(const PublishRequest& request, const std::string& tree, const std::string& parked)
{
    if (!TreeFiles::Exists(tree) && !TreeFiles::Exists(parked) && !request.newTree)
        throw PublishError("No tree is published in \"" + tree + "\". Check --tree (the server's document root); "
                           "to start a new tree there, give --new-tree.");
}

void CheckRemovals(const PublishRequest& request, const PublishHistory& history, const std::vector<ListedFile>& files)
{
    if (request.allowRemovals || history.files.empty())
        return;
    // Folded names let a file that only changed its spelling within the same folded form count as
    // kept.
    std::set<std::string> kept;
    for (const ListedFile& f : files)
        kept.insert(FoldedName(f.listed.localPath));
    std::size_t removed = 0;
    bool gameRemoved = false;
    for (const auto& [localPath, entry] : history.files) {
        if (kept.count(FoldedName(localPath)) > 0)
            continue;
        ++removed;
        gameRemoved = gameRemoved || FoldedName(localPath) == FoldedName(kGameProgram);
    }
    // Exactly half may go: of 10 published files, 5 removed pass (10 <= 10) and 6 do not. Losing
    // the game's program refuses the run whatever the count.
    if (removed * 2 <= history.files.size() && !gameRemoved)
        return;
    std::string message = "The build \"" + request.buildFolder + "\" would remove " + std::to_string(removed) +
                          " of the " + std::to_string(history.files.size()) + " published files";
    if (gameRemoved)
        message += std::string(", the game's program \"") + kGameProgram + "\" among them";
    throw PublishError(message + ": every player would lose them. Check --build (it holds the game folder as a "
                                 "player's holds it); give --allow-removals if that is meant.");
}
