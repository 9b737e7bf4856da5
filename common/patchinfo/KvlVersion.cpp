#include "common/patchinfo/KvlVersion.h"

#include <cstdio>

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/InfoLineReader.h"

float ParseKvlVersionLine(std::string_view line)
{
    // sscanf needs a terminated string; the line is copied once.
    const std::string text(line);
    float value = 0.0f;
    if (std::sscanf(text.c_str(), "version = %f", &value) != 1)
        return 0.0f;
    return value;
}

float ReadKvlVersion(InfoLines& lines)
{
    std::string line;
    return lines.ReadLine(line) ? ParseKvlVersionLine(line) : 0.0f;
}

float ReadKvlVersion(const std::string& path)
{
    CStdioFile file;
    if (!InfoLineReader::Open(file, path))
        return 0.0f;
    InfoFileLines lines(file);
    return ReadKvlVersion(lines);
}

bool SameKvlVersion(float installed, float published) noexcept
{
    // Exact on purpose: both values come from text by the same conversion, so two
    // spellings of one number always compare equal, and any other difference counts.
    return installed == published;
}
