#include "launcher/ui/Skin.h"

// The image decoders arrive with the skin work; until then the main window keeps its
// ordinary look, which is the documented outcome when no decoder can read the file.
void LoadSkin(const char*, HWND) {}
