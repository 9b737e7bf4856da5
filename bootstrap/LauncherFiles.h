// The files the bootstrap looks after, all in the current folder, the game folder.
#pragma once

// The version of the installed launcher files, and the server's copy for the comparison.
inline constexpr char kPatcherFile[] = "Patcher.dat";
inline constexpr char kServerPatcherFile[] = "Patcher.tmp";
// The launcher program, the image-decoding library it loads and its skin image.
inline constexpr char kLauncherFile[] = "ZervaKVL.bin";
inline constexpr char kDecoderFile[] = "imgdecoder.dll";
inline constexpr char kSkinFile[] = "main2.dat";

// True when the launcher program can be opened for reading, not shared.
bool LauncherPresent();

// True when both programs of the launcher carry our code signature.
bool LauncherProgramsTrusted();
