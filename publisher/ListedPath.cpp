#include "publisher/ListedPath.h"

#include <array>

#include "common/patchinfo/EntryLine.h"
#include "common/paths/GameFolderPath.h"
#include "common/paths/Separators.h"
#include "common/patchinfo/GameFolderNames.h"
#include "publisher/NameCodePage.h"
#include "publisher/PublishError.h"
#include "common/patchinfo/UpdateListFormat.h"

namespace {

// Device names that Windows resolves in every folder, with or without an ending.
constexpr std::array kDeviceNames = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                     "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4",
                                     "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

[[noreturn]] void Refuse(std::string_view path, const std::string& why)
{
    throw PublishError("Cannot publish \"" + std::string(path) + "\": " + why + ".");
}

bool EndsWith(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && FoldedName(text.substr(text.size() - ending.size())) == FoldedName(ending);
}

// One component of the native path; the characters checked are ASCII, which every
// multibyte encoding here keeps as themselves.
void CheckComponent(std::string_view path, std::string_view component)
{
    if (component.empty())
        Refuse(path, "an empty folder name");
    if (component == "." || component == "..")
        Refuse(path, "the name leaves the game folder");
    for (const char c : component) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            Refuse(path, "a control character in the name");
        if (std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos)
            Refuse(path, std::string("the character '") + c + "' cannot stand in a Windows file name");
    }
    if (component.back() == '.' || component.back() == ' ')
        Refuse(path, "Windows drops a dot or blank at the end of a name");
    const std::string stem = FoldedName(component.substr(0, component.find('.')));
    for (const char* device : kDeviceNames)
        if (stem == FoldedName(device))
            // Appended: GCC 12 warns falsely (-Wrestrict) about a literal added before a temporary.
            Refuse(path, std::string("\"").append(component).append("\" names a device on Windows"));
}

}  // namespace

std::size_t LongestServerPath()
{
    return EntryLine::kNumbersColumn - 2;
}

std::string FoldedName(std::string_view cp949Path)
{
    std::string folded(cp949Path);
    // Only ASCII letters fold: the second byte of a double-byte character can look like
    // one, but two names that differ there differ in their first byte's character too.
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

void CheckServerFolder(std::string_view serverFolder)
{
    if (serverFolder.find('/') != std::string_view::npos)
        Refuse(serverFolder, "the server folder is one folder name");
    CheckComponent(serverFolder, serverFolder);
    for (const char c : serverFolder)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ')
            Refuse(serverFolder, "the server folder is plain ASCII without blanks");
}

ListedPath NameListedFile(std::string_view nativePath, std::string_view serverFolder)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = nativePath.find('/', start);
        CheckComponent(nativePath, nativePath.substr(start, slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }

    const auto cp949 = NameCodePage::ToCp949(nativePath);
    if (!cp949)
        Refuse(nativePath, "code page 949 cannot hold its name");
    ListedPath listed;
    listed.localPath = WithSeparators(*cp949, '\\');
    listed.serverPath = std::string(serverFolder) + '\\' + listed.localPath;
    // No second byte of a code-page-949 character has the value of "\".
    const std::size_t lastSlash = listed.localPath.rfind('\\');
    listed.storedName = listed.localPath.substr(lastSlash + 1);

    if (listed.serverPath.size() > LongestServerPath())
        Refuse(nativePath, "its path below the server folder has " + std::to_string(listed.serverPath.size()) +
                               " bytes, more than the " + std::to_string(LongestServerPath()) + " an update list holds");
    if (listed.localPath.find("  ") != std::string::npos)
        Refuse(nativePath, "two blanks in a row end a path in the update list");
    // The unpacking refuses the same names; asked once more, so that the two never drift.
    if (LeavesGameFolder(listed.localPath))
        Refuse(nativePath, "the name leaves the game folder");
    for (const std::string_view marker : UpdateListFormat::kMarkers)
        if (listed.localPath.find(marker) != std::string::npos)
            Refuse(nativePath, "the update list would read \"" + std::string(marker) + "\" in it as a section");
    if (lastSlash == std::string_view::npos)
        for (const char* own : PatchInfo::kKeptNames)
            if (FoldedName(listed.localPath) == FoldedName(own))
                Refuse(nativePath, "the launcher keeps a file of this name in the game folder for itself");
    for (const char* ending : PatchInfo::kWorkingEndings)
        if (EndsWith(listed.localPath, ending))
            Refuse(nativePath, std::string("the launcher's working files end with \"") + ending + "\"");
    return listed;
}
