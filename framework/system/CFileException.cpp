#include "framework/system/CFileException.h"

#include "framework/system/FileErrorCause.h"

namespace {

// The end of the sentence, after "Cannot access the file "...": ".
const char* Reason(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::fileNotFound:
        return "it was not found";
    case CFileException::badPath:
        return "its path is not valid or names a folder that does not exist";
    case CFileException::tooManyOpenFiles:
        return "too many files are open";
    case CFileException::accessDenied:
        return "access was denied";
    case CFileException::invalidFile:
        return "the file is not open";
    case CFileException::removeCurrentDir:
        return "the current folder cannot be removed";
    case CFileException::directoryFull:
        return "the folder is full";
    case CFileException::badSeek:
        return "a position outside the file was asked for";
    case CFileException::hardIO:
        return "the disk reported a hardware error";
    case CFileException::sharingViolation:
        return "it is used by another program";
    case CFileException::lockViolation:
        return "a part of it is locked by another program";
    case CFileException::diskFull:
        return "the disk is full";
    case CFileException::endOfFile:
        return "its end was reached unexpectedly";
    case CFileException::none:
    case CFileException::genericException:
        break;
    }
    return nullptr;
}

} // namespace

CFileException CFileException::FromOsError(long osError, const std::string& fileName)
{
    return CFileException(FileErrorCause(osError), osError, fileName);
}

std::string CFileException::GetErrorMessage() const
{
    std::string text = m_strFileName.empty() ? std::string("Cannot access a file")
                                             : "Cannot access the file \"" + m_strFileName + "\"";
    if (const char* reason = Reason(m_cause))
        text += std::string(": ") + reason + ".";
    else
        // Nothing plainer to say; the code lets support look it up.
        text += ": an unexpected error occurred (system error " + std::to_string(m_lOsError) + ").";
    return text;
}
