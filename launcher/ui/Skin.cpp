#include "launcher/ui/Skin.h"

// No skin is read: the main window keeps its ordinary look, which is the documented
// outcome when no decoder can read the file.
void LoadSkin(const char*, HWND) {}
