/*
 * Turns the files found in the build folder into the sorted list to publish, or throws one error
 * holding the refusals gathered on the way. ListBuild checks each file alone first, for size and
 * name, then sorts what is left and compares folded names across the whole list. Both passes add
 * to the same refusals, and the list is returned only when none were added.
 */
#include "publisher/BuildListing.h"

#include <algorithm>
#include <limits>
#include <map>

#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"

namespace {

// Adds the closing full stop itself, so `why` is passed without one.
std::string Refusal(const std::string& path, const std::string& why)
{
    return "Cannot publish \"" + path + "\": " + why + ".";
}

// Every refusal at once, so that one run names every file to mend.
[[noreturn]] void RefuseAll(const std::vector<std::string>& refusals)
{
    std::string message;
    if (refusals.size() > 1)
        message = std::to_string(refusals.size()) + " files of the build cannot be published:\n";
    // The heading already ends in a line break, so the first refusal follows it directly and later
    // ones get a break before them; a lone refusal stands without heading or break.
    for (const std::string& refusal : refusals)
        message += (message.empty() || message.back() == '\n' ? "" : "\n") + refusal;
    throw PublishError(message);
}

// Every folder a path needs, folded: "A\B\c.txt" needs "A" and "A\B".
void AddFolders(const std::string& folded, std::map<std::string, std::string>& folders, const std::string& path)
{
    // Stops at the last backslash, so the file's own name is not entered as a folder. A folder
    // already known keeps the path that first needed it.
    for (std::size_t slash = folded.find('\\'); slash != std::string::npos; slash = folded.find('\\', slash + 1))
        folders.emplace(folded.substr(0, slash), path);
}

}  // namespace

std::vector<ListedFile> ListBuild(const std::string& buildFolder, const std::string& serverFolder)
{
    CheckServerFolder(serverFolder);
    if (!TreeFiles::IsFolder(buildFolder))
        throw PublishError("The build folder \"" + buildFolder + "\" does not exist.");
    std::vector<std::string> refusals;
    std::vector<BuildFile> found = TreeFiles::ListFiles(buildFolder, refusals);
    std::vector<ListedFile> files;
    files.reserve(found.size());
    for (BuildFile& file : found) {
        // 4294967295 bytes still pass; one byte more is refused.
        if (file.size > std::numeric_limits<std::uint32_t>::max()) {
            refusals.push_back(Refusal(file.path, "the update list holds sizes below 4 GiB only"));
            continue;
        }
        ListedFile listed;
        try {
            listed.listed = NameListedFile(file.path, serverFolder);
        } catch (const PublishError& e) {
            refusals.push_back(e.what());
            continue;
        }
        listed.stamp = DosStampOf(file.mtime);
        listed.attributes = file.attributes & kPublishedAttributes;
        listed.source = buildFolder + "/" + file.path;
        // The move comes last because the name, stamp, attributes and source above are all taken
        // from `file`.
        listed.file = std::move(file);
        files.push_back(std::move(listed));
    }
    // Sorting before the comparison fixes which of two clashing files is named as refused: "A.txt"
    // sorts before "a.txt", so the latter is.
    std::sort(files.begin(), files.end(),
              [](const ListedFile& a, const ListedFile& b) { return a.listed.localPath < b.listed.localPath; });

    std::map<std::string, std::string> byName;   // folded local path -> build path
    std::map<std::string, std::string> folders;  // folded folder -> a build path below it
    for (const ListedFile& f : files) {
        const std::string folded = FoldedName(f.listed.localPath);
        const auto [at, fresh] = byName.emplace(folded, f.file.path);
        if (!fresh)
            refusals.push_back(
                Refusal(f.file.path, "Windows takes it for \"" + at->second + "\", whose name differs in case only"));
        AddFolders(folded, folders, f.file.path);
    }
    for (const auto& [folded, path] : byName) {
        // A file "A" beside "A\B.TXT" is caught here, since "A" is then both a file and a folder.
        if (const auto folder = folders.find(folded); folder != folders.end())
            refusals.push_back(
                Refusal(path, "Windows cannot hold it beside the folder that \"" + folder->second + "\" needs"));
        // The launcher receives a file's archive under the file's name with ".zip" added.
        if (const auto other = byName.find(folded + ".ZIP"); other != byName.end())
            refusals.push_back(Refusal(other->second, "the archive of \"" + path + "\" arrives under its name"));
    }
    if (!refusals.empty())
        RefuseAll(refusals);
    return files;
}
