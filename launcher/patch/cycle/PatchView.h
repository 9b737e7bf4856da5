// What the patch cycle needs of the window it runs in: the panel's display operations,
// the player's message boxes and the message pump that keeps the window responsive
// between pieces of work. The cycle shows nothing itself.
#pragma once

#include <string>

#include "launcher/patch/progress/DownloadProgress.h"

class PatchView : public ProgressBars {
public:
    virtual void SetStatusText(const std::string& text) = 0;
    // The transfer line (speed, bytes and time left) of a pass; empty: none shown.
    virtual void SetRateText(const std::string& text) = 0;
    virtual void ShowPercent(bool show) = 0;
    // Brings every display change made so far to the screen now: before a step that
    // takes long, so that the player never looks at figures it has left behind.
    virtual void ShowNow() = 0;
    virtual void EnableCommands(bool enable) = 0;
    // After a cycle that could not get the patch information: File Check acts, Start
    // stays off, so the player can try again but not start a game left unchecked.
    virtual void OfferRecheck() = 0;

    // Tells the player `text` (a message box with an OK button) and returns once the
    // player has closed it; window messages go on being dispatched meanwhile.
    virtual void ShowMessage(const std::string& text) = 0;

    // Dispatches every waiting window message. False once the application is quitting
    // (and from then on): the caller then stops its work.
    virtual bool PumpWaitingMessages() = 0;

protected:
    ~PatchView() = default;
};
