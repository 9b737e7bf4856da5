#include "common/paths/Separators.h"

std::string WithSeparators(std::string path, char separator)
{
    for (char& c : path)
        if (c == '\\' || c == '/')
            c = separator;
    return path;
}
