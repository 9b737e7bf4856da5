// How a file of the build folder is named in the published tree and in the update list,
// and the refusal of every name the launcher cannot carry to the player unchanged.
#pragma once

#include <string>
#include <string_view>

struct ListedPath {
    std::string localPath;   // code page 949, "\" separators: the path in the game folder
    std::string serverPath;  // the server folder, "\", the local path: the entry line's path
    std::string storedName;  // the last component: the archive entry's name
};

// The longest server path an entry line can carry: two spaces must follow it before the
// numbers' column.
std::size_t LongestServerPath();

// Names the build file `nativePath` ("/" separators, the platform's name bytes) below
// the server folder `serverFolder`. Throws PublishError naming the file when the launcher
// could not carry it: a path over the entry line's limit, two spaces in a row, a name
// that leaves the game folder or that the unpacking would refuse or Windows cannot hold
// (reserved characters and device names, a trailing dot or blank), a section marker of
// the update list, a name that code page 949 cannot hold, or one of the files the
// launcher keeps in the game folder for itself.
ListedPath NameListedFile(std::string_view nativePath, std::string_view serverFolder);

// The server folder itself must be one plain component.
void CheckServerFolder(std::string_view serverFolder);

// Windows compares names without regard to ASCII case: the key under which two names
// that would name the same file on the player's machine meet.
std::string FoldedName(std::string_view cp949Path);
