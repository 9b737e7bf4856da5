// Where the patch information lives: the files below the server folder and the local
// names they are fetched to and kept under. Local names are relative to the game folder,
// which is the launcher's current folder. Portable.
#pragma once

namespace PatchInfo {

// In the server's information folder (PatchConfig::InfoAddress).
inline constexpr const char* kServerVersion = "Version.dat";
inline constexpr const char* kServerKvlDat = "KVL.dat";
inline constexpr const char* kServerKvlExe = "KVL.exe";
inline constexpr const char* kServerUpdateList = "UpdateList.dat";

// In the game folder.
inline constexpr const char* kFetchedVersion = "tempversion.dat";  // this cycle's version file
inline constexpr const char* kAppliedVersion = "version.dat";      // the last applied one
inline constexpr const char* kFetchedList = "temp.dat";            // this cycle's update list
inline constexpr const char* kAppliedList = "UpdateList.dat";      // the last applied one
inline constexpr const char* kInstalledKvlDat = "KVL.dat";         // version of the installed KVL.exe
inline constexpr const char* kFetchedKvlDat = "tempKVL.dat";       // version of the published one
inline constexpr const char* kFetchedKvlExe = "TempKVL.exe";       // the published KVL.exe
inline constexpr const char* kKvlExe = "KVL.exe";                  // the program the player starts

}  // namespace PatchInfo
