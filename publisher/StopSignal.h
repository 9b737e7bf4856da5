// A stop asked for from outside while a run works: Ctrl-C (on the host SIGTERM too). The
// first is only noted, so that the run stops at its next safe point and removes what it
// staged; a second one ends the process at once, which leaves the published tree as it
// was all the same. One backend per platform.
#pragma once

// From here on a stop is noted instead of ending the process.
void CatchStopRequests();

// True once a stop was asked for.
bool StopRequested();
