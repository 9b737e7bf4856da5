// The file-system operations of a publishing run beyond reading and writing one file
// (which go through the framework's CFile): walking the build folder, folders, links and
// the swap of a finished tree into place. One backend per platform: POSIX on the host,
// Win32 on Windows. Paths are the platform's own name bytes. Every failure throws
// PublishError naming the path.
#pragma once

#include <string>
#include <vector>

#include "publisher/BuildFile.h"

namespace TreeFiles {

// Every regular file below `root`, in no particular order; empty folders add nothing.
// A link to a file counts as that file; a link to a folder, a device or a pipe is refused:
// its refusal, naming it, is added to `refusals` and the walk goes on.
std::vector<BuildFile> ListFiles(const std::string& root, std::vector<std::string>& refusals);

bool Exists(const std::string& path);

// The absolute form of `path`, for telling whether two paths lie one inside the other:
// "/" between folders, links resolved where the platform has them (as far as the path
// exists), and on Windows, which ignores the case of names, in upper case.
std::string ComparablePath(const std::string& path);
bool IsFolder(const std::string& path);

// Creates `path` and every missing folder above it.
void MakeFolders(const std::string& path);

// Removes `path` and everything below it; nothing when it does not exist.
void RemoveTree(const std::string& path);

// `to` (which must not exist) gets the content of `from`: a hard link where the file
// system allows one, a copy otherwise. Used only for files that are never written again.
void LinkOrCopy(const std::string& from, const std::string& to);

// Plain copy of one file's bytes; `to` is created or emptied.
void CopyBytes(const std::string& from, const std::string& to);

// Puts the finished folder `fresh` in place of `current` (which may be missing) and
// returns the folder under which the previous content now lies ("" when there was none),
// for the caller to remove. At every moment either the previous or the new content is
// found at `current`, or (Windows, between two renames) at `parked`, from where
// RecoverSwap puts it back.
std::string SwapIn(const std::string& fresh, const std::string& current, const std::string& parked);

// Renames the folder `from` to `to`, which must not exist.
void RenameFolder(const std::string& from, const std::string& to);

// After a run that was stopped during SwapIn: when `current` is missing and `parked`
// holds a tree, puts it back.
void RecoverSwap(const std::string& current, const std::string& parked);

}  // namespace TreeFiles
