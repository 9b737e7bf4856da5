// Step 0's refresh of KVL.exe, the program the player starts, when the published
// version in "tempKVL.dat" differs from the installed one in "KVL.dat". Windows only.
#pragma once

#include <string>

class PublishedFetch;

// Fetches the published KVL.exe from `address` and puts it in place of the installed one
// when it is the publisher's and signed by us; "KVL.dat" then takes the fetched version.
// Whatever fails leaves the installed program and its version as they were. False when
// the application began quitting during the fetch.
bool RefreshKvlExe(PublishedFetch& fetch, const std::string& address);
