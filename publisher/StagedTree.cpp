/*
 * Builds a tree in a folder that is emptied at construction and removed at destruction.
 * PlaceUnlisted turns a relative name into a path and makes its folder; Place does the same and
 * also adds an entry to the list that Files returns. The writing and copying methods go through
 * one of these two, which decides whether their file is listed.
 */
#include "publisher/StagedTree.h"

#include "framework/system/CFile.h"
#include "common/config/PatchConfig.h"
#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"

namespace {
std::string InfoName(std::string_view name)
{
    return std::string(kPatchInfoFolder) + std::string(name);
}
}  // namespace

StagedTree::StagedTree(std::string folder) : m_folder(std::move(folder))
{
    TreeFiles::RemoveTree(m_folder);
    TreeFiles::MakeFolders(m_folder);
}

StagedTree::~StagedTree()
{
    // An exception that leaves a destructor ends the process, so a failed removal stops here.
    try {
        TreeFiles::RemoveTree(m_folder);
    } catch (const PublishError&) {
        // What cannot go now, the next run removes before it stages.
    }
}

std::string StagedTree::Place(const std::string& relative)
{
    std::string path = PlaceUnlisted(relative);
    m_files.push_back({relative, path});
    return path;
}

std::string StagedTree::PlaceUnlisted(const std::string& relative)
{
    std::string path = m_folder + "/" + relative;
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    // Only the last folder is remembered. Switching back and forth between two folders calls
    // MakeFolders again each time, which accepts a folder that is already there.
    if (folder != m_madeFolder) {
        TreeFiles::MakeFolders(folder);
        m_madeFolder = folder;
    }
    return path;
}

void StagedTree::NoteContent(std::string name, std::string source)
{
    m_files.push_back({std::move(name), std::move(source)});
}

namespace {
void WriteText(const std::string& path, std::string_view text)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(text.data(), static_cast<unsigned>(text.size()));
    file.Close();
}
}  // namespace

void StagedTree::WriteInfo(std::string_view name, std::string_view text) { WriteText(Place(InfoName(name)), text); }

void StagedTree::WriteUnlisted(const std::string& relative, std::string_view text)
{
    WriteText(PlaceUnlisted(relative), text);
}

void StagedTree::CopyInfo(std::string_view name, const std::string& source)
{
    TreeFiles::CopyBytes(source, Place(InfoName(name)));
}
