// Every name the launcher and the bootstrap keep in the game folder, the launcher's
// current folder, and the endings of their working files: the one list that the
// programs write by and that the publisher refuses game files by, since a game file of
// such a name would be overwritten by them, or overwrite them. Also where the patch
// information lives below the server folder. Portable.
#pragma once

#include <array>

namespace PatchInfo {

// In the server's information folder (PatchConfig::InfoAddress).
inline constexpr const char* kServerVersion = "Version.dat";
inline constexpr const char* kServerKvlDat = "KVL.dat";
inline constexpr const char* kServerKvlExe = "KVL.exe";
inline constexpr const char* kServerUpdateList = "UpdateList.dat";

// The patch information in the game folder.
inline constexpr const char* kFetchedVersion = "tempversion.dat";  // this cycle's version file
inline constexpr const char* kAppliedVersion = "version.dat";      // the last applied one
inline constexpr const char* kFetchedList = "temp.dat";            // this cycle's update list
inline constexpr const char* kAppliedList = "UpdateList.dat";      // the last applied one
inline constexpr const char* kInstalledKvlDat = "KVL.dat";         // version of the installed KVL.exe
inline constexpr const char* kFetchedKvlDat = "tempKVL.dat";       // version of the published one
inline constexpr const char* kFetchedKvlExe = "TempKVL.exe";       // the published KVL.exe
inline constexpr const char* kKvlExe = "KVL.exe";                  // the program the player starts

// The launcher's note of the working files of its pass, swept at the next start.
inline constexpr const char* kJournal = "kvlwork.dat";
// Its notes of the archives a cut or a kill left part-way, for the next pass to continue.
inline constexpr const char* kResumeNotes = "kvlresume.dat";

// The support log of the last start, and those of the five before it, newest first.
inline constexpr const char* kLog = "KVL.log";
inline constexpr std::array kOldLogs = {"KVL.1.log", "KVL.2.log", "KVL.3.log", "KVL.4.log", "KVL.5.log"};

// The publisher's release: the bootstrap keeps the statement and the manifest its
// launcher files came with, so that the launcher can check its skin before it decodes
// it (an earlier build kept the manifest's detached signature, removed when found); the
// launcher fetches its cycle's pair to working copies. Both programs keep the highest
// release they accepted.
inline constexpr const char* kLocalRelease = "KVLRelease.dat";
inline constexpr const char* kLocalManifest = "KVLManifest.dat";
inline constexpr const char* kLocalSignature = "KVLManifest.sig";
inline constexpr const char* kReleaseFloor = "KVLHighest.dat";
inline constexpr const char* kFetchedRelease = "temprelease.dat";
inline constexpr const char* kFetchedManifest = "tempmanifest.dat";

// The bootstrap's files: the version of the installed launcher files and the server's
// copy for the comparison, the launcher program, the image-decoding library it loads and
// its skin image.
inline constexpr const char* kPatcherFile = "Patcher.dat";
inline constexpr const char* kServerPatcherFile = "Patcher.tmp";
inline constexpr const char* kLauncherFile = "ZervaKVL.bin";
inline constexpr const char* kDecoderFile = "imgdecoder.dll";
inline constexpr const char* kSkinFile = "main2.dat";

// Working files: each lies beside the file it becomes, under that file's name with one
// of these endings added, and is put in place only once it was checked.
inline constexpr const char* kPartEnding = ".kvlpart";        // a download or replacement on its way
inline constexpr const char* kArchiveEnding = ".kvlzip";         // a fetched archive, before it is unpacked
inline constexpr const char* kUnpackEnding = ".kvlunzip";        // an archive's entry being unpacked
inline constexpr const char* kCopyEnding = ".kvlcopy";           // a copy of a local file being made
inline constexpr const char* kFetchedEnding = ".kvlnew";         // a launcher file the bootstrap fetched
inline constexpr const char* kDeltaEnding = ".kvldiff";          // a fetched delta, before it is applied
inline constexpr const char* kDeltaResultEnding = ".kvldelta";   // a file's new contents made by a delta

// The names above as they stand at the top of the game folder, and the endings.
inline constexpr std::array kKeptNames = {
    kFetchedVersion, kAppliedVersion, kFetchedList, kAppliedList, kInstalledKvlDat, kFetchedKvlDat,
    kFetchedKvlExe, kKvlExe, kJournal, kResumeNotes, kLocalRelease, kLocalManifest, kLocalSignature,
    kReleaseFloor, kFetchedRelease, kFetchedManifest, kPatcherFile, kServerPatcherFile, kLauncherFile,
    kDecoderFile, kSkinFile, kLog, kOldLogs[0], kOldLogs[1], kOldLogs[2], kOldLogs[3], kOldLogs[4]};
inline constexpr std::array kWorkingEndings = {kPartEnding,    kArchiveEnding, kUnpackEnding,     kCopyEnding,
                                               kFetchedEnding, kDeltaEnding,   kDeltaResultEnding};

}  // namespace PatchInfo
