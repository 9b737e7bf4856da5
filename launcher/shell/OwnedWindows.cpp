#include "launcher/shell/OwnedWindows.h"

#include <vector>

namespace {

struct OwnedByZOrder {
    HWND owner;
    std::vector<HWND> shown;
    std::vector<HWND> hidden;
};

BOOL CALLBACK CollectOwned(HWND w, LPARAM state)
{
    auto& owned = *reinterpret_cast<OwnedByZOrder*>(state);
    if (w != owned.owner && ::GetWindow(w, GW_OWNER) == owned.owner)
        (::IsWindowVisible(w) ? owned.shown : owned.hidden).push_back(w);
    return TRUE;
}

} // namespace

void RaiseOwnedWindows(HWND owner)
{
    // Top-level windows come in Z order, topmost first.
    OwnedByZOrder owned{owner, {}, {}};
    ::EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&owned));
    constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (HWND w : owned.hidden)
        ::SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, kOrderOnly);
    // The lowest first, so that each lands above the one before it.
    for (auto it = owned.shown.rbegin(); it != owned.shown.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, kOrderOnly);
}
