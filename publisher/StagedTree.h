// The new tree while it is being written, beside the published one: every file of it is
// written through here, so that the whole tree is in one place until it is swapped in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file the tree names: its name below the server folder and the file that holds its
// content (in the staged tree, or the build file an archive unpacks to).
struct TreeFile {
    std::string name;
    std::string path;
};

class StagedTree {
public:
    // `folder` is the staging folder; it is made empty.
    explicit StagedTree(std::string folder);
    // Removes the staging folder, whatever it holds by then: the tree of a run that
    // stopped, or (after the swap on the host) the previous tree.
    ~StagedTree();

    StagedTree(const StagedTree&) = delete;
    StagedTree& operator=(const StagedTree&) = delete;

    const std::string& Folder() const noexcept { return m_folder; }

    // The path of `relative` ("/" separators, tree names) in the staged tree; its folder
    // is made. The file is noted among the tree's files, for the manifest.
    std::string Place(const std::string& relative);
    // The same path, without noting the file: one the manifest does not list (an object,
    // the manifest's own files).
    std::string PlaceUnlisted(const std::string& relative);
    // Notes that the tree's `name` stands for the content of `source` without being a
    // file of it: the file an archive unpacks to.
    void NoteContent(std::string name, std::string source);
    // Every file noted, in the order they were placed.
    const std::vector<TreeFile>& Files() const noexcept { return m_files; }

    // A file of the information folder with the given text.
    void WriteInfo(std::string_view name, std::string_view text);
    // A file at `relative` with the given text, not noted (PlaceUnlisted).
    void WriteUnlisted(const std::string& relative, std::string_view text);
    // A file of the information folder with the bytes of `source`.
    void CopyInfo(std::string_view name, const std::string& source);

private:
    std::string m_folder;
    std::string m_madeFolder;  // the folder Place made last: most files share one
    std::vector<TreeFile> m_files;
};
