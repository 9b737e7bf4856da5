// The files the bootstrap looks after, all in the current folder, the game folder.
#pragma once

// Their names and the working ending of a fetched one: common/patchinfo/GameFolderNames.h.

// True when the launcher program can be opened for reading, not shared.
bool LauncherPresent();

// True when both programs of the launcher carry our code signature.
bool LauncherProgramsTrusted();

// True when the installed set is whole: the three files are there and both programs
// carry our code signature. A set that is not whole is fetched again.
bool LauncherSetWhole();

// Deletes the working files that an earlier run left when it was ended part-way: the
// server's version file and every launcher file fetched but not yet put in place,
// with the downloader's partial files of each.
void RemoveLeftoverWorkingFiles();
