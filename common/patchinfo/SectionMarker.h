// The lines of the update list that begin a section: their first character is "[".
// Portable.
#pragma once

#include <cstdint>
#include <string_view>

struct SectionMarker {
    enum Kind {
        AllFiles,  // "[ALLFILES]": every file of the published version; the last section
        NewFiles,  // "[NEWFILES]": always taken, each replacing an earlier entry of its path
        Version,   // "[N]": the files of version N; any other section counts as version 0
    };
    Kind kind = Version;
    std::int32_t version = 0;  // Version only
};

// True when `line` begins a section.
bool IsSectionLine(std::string_view line) noexcept;

// What the section line `line` begins. The markers are searched for anywhere in the line,
// case-sensitively, "[ALLFILES]" first, then "[NEWFILES]"; otherwise the line is read as
// "[%d]" (blanks after the bracket skipped, an optional sign; no number gives 0, one
// beyond the 32-bit range its nearest limit). "[DELETEFILES]" therefore reads as version 0.
SectionMarker ReadSectionMarker(std::string_view line) noexcept;

// True when the marker "[ALLFILES]" appears anywhere in `line`.
bool HasAllFilesMarker(std::string_view line) noexcept;
