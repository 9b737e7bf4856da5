// The publisher's signature over the tree it writes: the manifest of every file the
// staged tree names (Patchinfo/Manifest.dat: each name with its size and SHA-256, see
// common/signed/PatchManifest.h) and its ECDSA P-256 signature (Patchinfo/Manifest.sig).
// The programs built with the matching public key use nothing of the tree that it does
// not list as it is.
#pragma once

#include <string>

class StagedTree;

// Throws PublishError when `keyFile` cannot be read or holds no P-256 private key (PEM):
// asked before the tree is staged, so that a wrong key costs nothing.
void CheckPublisherKey(const std::string& keyFile);

// Writes the manifest of every file `staged` has noted so far and its signature with
// the private key in `keyFile` (PEM). Throws PublishError when the key cannot be read or
// is no P-256 key, or a file cannot be read.
void SignStagedTree(StagedTree& staged, const std::string& keyFile);
