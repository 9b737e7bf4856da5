// The state of one launcher run's patch cycles and the operations on it: the list of
// files to fetch, the counters, the step of the state machine and its flags.
// The main window derives from it and supplies the view.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "launcher/patch/CUpdateEntry.h"
#include "launcher/patch/PatchView.h"

class PatchCycle {
public:
    explicit PatchCycle(PatchView& view) : m_view(view) {}
    virtual ~PatchCycle() = default;
    PatchCycle(const PatchCycle&) = delete;
    PatchCycle& operator=(const PatchCycle&) = delete;

    // Performs step `step` and stores the next one in m_nStep (negative: stopped).
    void RunPatchStep(int step);

    // Deletes the fetched update list "temp.dat" and every entry of m_vecFiles.
    void ReleasePatchData();

    // The patch server's addresses: host (a build setting) and the server paths.
    void InitServerStrings();

    using FileList = std::list<std::unique_ptr<CUpdateEntry>>;

    FileList m_vecFiles;
    FileList::iterator m_itCurrent = m_vecFiles.end();
    std::uint32_t m_nTotalBytes = 0;
    std::uint32_t m_nDoneBytes = 0;
    std::uint32_t m_nFileCount = 0;
    std::uint8_t m_bTakeSection = 0;
    std::uint8_t m_bReplaceMode = 0;
    std::uint8_t m_bAllFiles = 0;
    std::uint8_t m_bInAllFiles = 0;
    int m_bReady = 0;
    int m_nStep = 0;
    std::string m_strListTemp = "temp.dat";
    std::string m_strVersionTemp = "tempversion.dat";
    int m_bRecheck = 0;
    int m_nLocalVersion = 0;
    std::string m_strHost;
    std::string m_strRegKey;
    std::string m_strBasePath;
    std::string m_strUrlVersion;
    std::string m_strUrlKvlDat;
    std::string m_strUrlKvlExe;
    std::string m_strUrlUpdateList;

protected:
    PatchView& m_view;
};
