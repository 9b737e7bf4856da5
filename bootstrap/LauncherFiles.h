// The files the bootstrap looks after, all in the current folder, the game folder.
#pragma once

#include <string>

// The version of the installed launcher files, and the server's copy for the comparison.
inline constexpr char kPatcherFile[] = "Patcher.dat";
inline constexpr char kServerPatcherFile[] = "Patcher.tmp";
// The launcher program, the image-decoding library it loads and its skin image.
inline constexpr char kLauncherFile[] = "ZervaKVL.bin";
inline constexpr char kDecoderFile[] = "imgdecoder.dll";
inline constexpr char kSkinFile[] = "main2.dat";

// A launcher file is fetched under its name with this added, checked there, and only
// then put in place. No other program uses such a name.
inline constexpr char kFetchedSuffix[] = ".kvlnew";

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
