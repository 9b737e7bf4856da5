// kvlpublish --renew: the published tree once more, its files unchanged, under the next
// version number and with a new release statement (a new expiry, signed again). Run
// before the statement expires, it keeps players from meeting an expired one; it is also
// the form a studio's rollback takes when it republishes an older build under a new
// number with a normal run.
//
// Every installed version then counts as one behind: the new version's section in the
// update list is empty, so no player fetches anything but the information files.
#pragma once

#include "publisher/Publisher.h"

// Uses request.treeRoot, publisherKey and validDays. Throws PublishError (no tree, or one
// published without a release statement) or CFileException; the tree is then as it was.
PublishSummary Renew(const PublishRequest& request, PublishView& view);
