/*
 * Parses a published update list into a PublishHistory, line by line, with a current section that
 * decides how a line is read. Marker lines switch the section; the lines below them are either
 * names of removed files or entries that SplitEntryLine takes apart. The file is opened once to
 * test its first line and again to read the sections.
 */
#include "publisher/PublishHistory.h"

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/EntryLine.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InstalledVersion.h"
#include "common/patchinfo/SectionMarker.h"
#include "publisher/PublishError.h"
#include "common/patchinfo/UpdateListFormat.h"

namespace {

enum class Section { none, version, newFiles, deleteFiles, allFiles };

std::string WithoutLineEnd(std::string line)
{
    // Strips any run of CR and LF, so names compare equal whichever line ending the list uses.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

[[noreturn]] void NotAList(const std::string& path, const std::string& why)
{
    throw PublishError("The published update list \"" + path + "\" cannot be read: " + why + ".");
}

}  // namespace

PublishHistory ReadPublishHistory(const std::string& path)
{
    CStdioFile file;
    std::string line;
    if (!InfoLineReader::Open(file, path) || !InfoLineReader::ReadLine(file, line))
        NotAList(path, "it does not open");
    if (line.find(UpdateListFormat::kOldVersion) == std::string::npos)
        NotAList(path, "its first line lacks \"[OLDVERSION]\"");
    // Closed so that the second pass can open the list again and count its header from the first
    // line.
    file.Close();

    PublishHistory history;
    history.version = ReadInstalledVersion(path);
    InfoLineReader::Open(file, path);
    if (!InfoLineReader::SkipLines(file, 6))
        NotAList(path, "its header is cut short");

    Section section = Section::none;
    std::int32_t sectionVersion = 0;
    // Kept apart from `files`, so that an all-files section without entries passes while a missing
    // one is refused.
    bool sawAllFiles = false;
    while (InfoLineReader::ReadLine(file, line)) {
        // "[DELETEFILES]" is recognised anywhere in a line, as the stale-file removal does.
        if (section != Section::allFiles && line.find(UpdateListFormat::kDeleteFiles) != std::string::npos) {
            section = Section::deleteFiles;
            continue;
        }
        // The all-files section runs to the end of the list: once in it, a line that looks like a
        // marker is treated as an entry.
        if (section != Section::allFiles && IsSectionLine(line)) {
            const SectionMarker marker = ReadSectionMarker(line);
            switch (marker.kind) {
            case SectionMarker::AllFiles:
                section = Section::allFiles;
                sawAllFiles = true;
                break;
            case SectionMarker::NewFiles:
                // A publishing run chooses these anew; a renewal keeps them.
                section = Section::newFiles;
                break;
            case SectionMarker::Version:
                section = Section::version;
                sectionVersion = marker.version;
                // Noted here, so a version counts even when its section lists no files.
                history.versions.insert(marker.version);
                break;
            }
            continue;
        }
        if (section == Section::deleteFiles) {
            const std::string removed = WithoutLineEnd(line);
            if (!removed.empty())
                history.removed.insert(removed);
            continue;
        }
        // Lines between the header and the first marker are passed over.
        if (section == Section::none)
            continue;
        const auto entry = SplitEntryLine(line);
        if (!entry) {
            // A blank line is harmless; other text that does not split ends the run, so that no
            // entry is lost silently.
            if (WithoutLineEnd(line).empty())
                continue;
            NotAList(path, "the line \"" + WithoutLineEnd(line) + "\" is no entry line");
        }
        if (section == Section::newFiles) {
            history.newFiles.insert(entry->localPath);
        } else if (section == Section::version) {
            // emplace leaves an existing value alone, so the newer version is set by hand: a file
            // listed under 12 and 15, in either order, ends at 15.
            auto [at, fresh] = history.changedIn.emplace(entry->localPath, sectionVersion);
            if (!fresh && at->second < sectionVersion)
                at->second = sectionVersion;
        } else {
            // Assignment, so a path listed twice keeps the figures of its last line.
            history.files[entry->localPath] = {entry->serverPath, entry->fileSize, entry->downloadSize, entry->time};
        }
    }
    if (!sawAllFiles)
        NotAList(path, "it has no \"[ALLFILES]\" section");
    return history;
}
