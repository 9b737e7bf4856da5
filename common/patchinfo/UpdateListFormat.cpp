#include "common/patchinfo/UpdateListFormat.h"

#include <cmath>
#include <cstdio>

#include "common/patchinfo/EntryLine.h"

namespace UpdateListFormat {

namespace {

std::string Line(std::string_view text)
{
    std::string line(text);
    line += kLineEnd;
    return line;
}

// A version of the launcher's programs as both readers take it ("%f"): whole numbers keep
// one decimal, as the files have always shown them; others as many as a float holds.
std::string FloatText(float version)
{
    char text[32];
    if (version == std::floor(version) && std::fabs(version) < 1e7f)
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(version));
    else
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(version));
    return text;
}

}  // namespace

std::string Header(std::int32_t version)
{
    return Line(kOldVersion) + Line("KVL update list") + Line("LIVE") + Line("-") + Line("-") +
           Line(std::to_string(version));
}

std::string VersionSection(std::int32_t version)
{
    return Line(std::string("[").append(std::to_string(version)).append("]"));
}

std::string EntryLine(std::string_view serverPath, std::uint32_t fileSize, std::uint32_t downloadSize,
                      std::int64_t time)
{
    std::string line(serverPath);
    line.resize(::EntryLine::kNumbersColumn, ' ');
    line += std::to_string(fileSize);
    line += ' ';
    line += std::to_string(downloadSize);
    line += ' ';
    line += std::to_string(time);
    line += kLineEnd;
    return line;
}

std::string VersionFileText(std::int32_t version)
{
    return Line("KVL patch version") + Line("LIVE") + Line(std::to_string(version));
}

std::string KvlDatText(float version)
{
    return Line("version = " + FloatText(version));
}

std::string PatcherDatText(float version)
{
    return Line("Patcher version " + FloatText(version));
}

}  // namespace UpdateListFormat
