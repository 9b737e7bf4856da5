// The new tree while it is being written, beside the published one: every file of it is
// written through here, so that the whole tree is in one place until it is swapped in.
#pragma once

#include <string>
#include <string_view>

class StagedTree {
public:
    // `folder` is the staging folder; it is made empty.
    explicit StagedTree(std::string folder);

    const std::string& Folder() const noexcept { return m_folder; }

    // The path of `relative` ("/" separators, tree names) in the staged tree; its folder
    // is made.
    std::string Place(const std::string& relative);

    // A file of the information folder with the given text.
    void WriteInfo(std::string_view name, std::string_view text);
    // A file of the information folder with the bytes of `source`.
    void CopyInfo(std::string_view name, const std::string& source);

private:
    std::string m_folder;
    std::string m_madeFolder;  // the folder Place made last: most files share one
};
