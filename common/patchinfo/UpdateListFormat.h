// The texts of the published information files, written exactly as the launcher and the
// bootstrap read them: the update list's header, markers and entry lines, the version
// file, "KVL.dat" and "Patcher.dat". Lines end with CR LF, as on the player's system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace UpdateListFormat {

inline constexpr std::string_view kOldVersion = "[OLDVERSION]";
inline constexpr std::string_view kNewFiles = "[NEWFILES]";
inline constexpr std::string_view kDeleteFiles = "[DELETEFILES]";
inline constexpr std::string_view kAllFiles = "[ALLFILES]";
inline constexpr std::array<std::string_view, 4> kMarkers = {kOldVersion, kNewFiles, kDeleteFiles, kAllFiles};
inline constexpr std::string_view kLineEnd = "\r\n";

// The six header lines: the marker, four lines of text, the version.
std::string Header(std::int32_t version);

// "[N]", the line that begins the section of version N.
std::string VersionSection(std::int32_t version);

// One entry line: the server path, blanks up to the numbers' column, then "size
// download-size time". The path must already be within LongestServerPath().
std::string EntryLine(std::string_view serverPath, std::uint32_t fileSize, std::uint32_t downloadSize,
                      std::int64_t time);

// "Version.dat": two lines of text, the published version on the third.
std::string VersionFileText(std::int32_t version);

// "KVL.dat": "version = N.N".
std::string KvlDatText(float version);

// "Patcher.dat": two words, then the version of the launcher's own files.
std::string PatcherDatText(float version);

}  // namespace UpdateListFormat
