#include "launcher/patch/PatchCycle.h"

#include <windows.h>

#include "kvl_settings.h"

void PatchCycle::InitServerStrings()
{
    m_strHost = std::string(KVL_PATCH_HOST) + "/";
    m_strRegKey = "SOFTWARE\\Tandro\\KVL";
    m_strBasePath = KVL_SERVER_BASE;
    const std::string info = m_strHost + m_strBasePath + "Patchinfo/";
    m_strUrlVersion = info + "Version.dat";
    m_strUrlKvlDat = info + "KVL.dat";
    m_strUrlKvlExe = info + "KVL.exe";
    m_strUrlUpdateList = info + "UpdateList.dat";
}

void PatchCycle::ReleasePatchData()
{
    ::DeleteFileA(m_strListTemp.c_str());
    m_vecFiles.clear();
    m_itCurrent = m_vecFiles.end();
}

void PatchCycle::RunPatchStep(int step)
{
    // The cycle's steps arrive with the state machine; until then a cycle shows that
    // it checked and stops.
    if (step == 0)
        m_view.SetStatusText("Check Files.. ");
    m_nStep = -1;
}
