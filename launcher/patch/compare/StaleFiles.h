// Deleting the files that the installed update list declares stale.
#pragma once

#include <string>

// `regKey` is the installation's key under HKEY_CURRENT_USER ("SOFTWARE\Tandro\KVL"),
// whose default value names the game folder. Reads that folder's "UpdateList.dat" and
// deletes, relative to the current folder, every file named after the "[DELETEFILES]"
// line. Paths that would leave the game folder are passed over; so is everything when
// the key names another folder than the current one. Nothing is reported: a missing
// key, list or file simply means nothing is deleted. Never throws.
void RemoveStaleFiles(const std::string& regKey);
