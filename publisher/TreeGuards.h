// The mistakes of a release engineer that every format would let pass: a document root
// that is the published tree itself, mistyped or inside the build; a build folder one
// level off that would take most of the game from every player. Each is refused with
// what to do, or passes with the flag that says it is meant.
#pragma once

#include <string>
#include <vector>

#include "publisher/BuildListing.h"
#include "publisher/PublishHistory.h"
#include "publisher/Publisher.h"

// Where the tree goes. Throws PublishError when the document root is missing without
// --new-tree, is itself a published tree's folder, or when the root and the build
// folder lie one inside the other.
void CheckTreePlace(const PublishRequest& request);

// A document root without a published tree in `tree` (its folder below the root) takes
// one only with --new-tree. A tree that a stopped swap left in `parked` counts.
void CheckNewTree(const PublishRequest& request, const std::string& tree, const std::string& parked);

// The build against what was published: more than half of the published files gone, or
// the game's program, passes only with --allow-removals.
void CheckRemovals(const PublishRequest& request, const PublishHistory& history, const std::vector<ListedFile>& files);
