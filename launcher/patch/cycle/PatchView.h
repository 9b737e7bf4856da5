// What the patch cycle needs of the window it runs in: the panel's display operations
// and the message pump that keeps the window responsive between pieces of work.
#pragma once

#include <string>

class PatchView {
public:
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    virtual void ShowPercent(bool show) = 0;
    virtual void SetFileProgress(int percent) = 0;
    virtual void SetTotalProgress(int percent) = 0;
    virtual void EnableCommands(bool enable) = 0;
    // After a cycle that could not get the patch information: File Check acts, Start
    // stays off, so the player can try again but not start a game left unchecked.
    virtual void OfferRecheck() = 0;

    // Dispatches every waiting window message. False once the application is quitting
    // (and from then on): the caller then stops its work.
    virtual bool PumpWaitingMessages() = 0;

protected:
    ~PatchView() = default;
};
