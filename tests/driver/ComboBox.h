// Combo boxes of another process: what a player sees of one, and the pick a player makes
// from its list.
#pragma once

#include <windows.h>

class JsonWriter;

// `items` (the list's entries in list order), `selected` (the selected index, -1 for
// none) and `text` (what its field shows).
void DescribeCombo(HWND combo, JsonWriter& out);

// Selects entry `index` and tells the combo box's owner CBN_SELCHANGE, as a pick from
// the dropped-down list does. Refused when there is no such entry.
void ChooseComboEntry(HWND combo, long long index);
