// SHA-256 and the ECDSA P-256 check on the platform's cryptography (CNG under Wine),
// against keys, a manifest and a signature that the openssl command made at build time.
#include <gtest/gtest.h>

#include <string>

#include "common/signed/PublishedTree.h"
#include "common/signed/PublisherSignature.h"
#include "common/signed/Sha256.h"
#include "tests/support/TestFiles.h"

namespace {

const std::string kDir = "fixtures/";

// Gives the text of one public key file. Such texts can be joined with ";" to form the key list
// that ParsePublisherKeys and PublishedTree take.
std::string Key(const char* name) { return *ReadWhole(kDir + name + ".pub"); }

// Hashes everything with a single Add, which makes it the reference that the piecewise file hash
// is compared with.
std::string HexOf(const std::string& bytes)
{
    Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return DigestHex(*hash.Finish());
}

TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexOf(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, FileInPiecesIsTheWhole)
{
    // Longer than one read piece, and not a multiple of it.
    const std::string content(3 * 65536 + 17, 'x');
    // These are 196625 bytes: three pieces of 65536 and a rest of 17. A reader that dropped the
    // rest, or hashed a full buffer for it, would give another digest.
    WriteWhole("hashed.bin", content);
    const auto digest = HashFile("hashed.bin");
    ASSERT_TRUE(digest);
    EXPECT_EQ(DigestHex(*digest), HexOf(content));
    // A file that cannot be opened gives no digest, so a caller cannot mistake it for an empty
    // file, which has a valid one.
    EXPECT_FALSE(HashFile("no such file.bin"));
}

// One attempt at verification. The flips are made on copies, so a row never affects the next one.
struct SignatureCase {
    const char* what;
    bool flipMessage;
    bool flipSignature;
    std::string keys;
    bool verifies;
};

TEST(PublisherSignature, OpenSslSignatureVerifiesWithItsKeyOnly)
{
    const std::string manifest = *ReadWhole(kDir + "manifest.dat");
    const auto signature = ParseSignatureText(*ReadWhole(kDir + "manifest.sig"));
    ASSERT_TRUE(signature);
    // One matching key in the list is enough, wherever it stands, which lets an old and a new key
    // be valid side by side. An empty list verifies nothing.
    const SignatureCase cases[] = {
        {"its key", false, false, Key("publisher"), true},
        {"its key after a rotated one", false, false, Key("other") + ";" + Key("publisher"), true},
        {"another key", false, false, Key("other"), false},
        {"no key", false, false, "", false},
        {"a byte of the manifest changed", true, false, Key("publisher"), false},
        {"a byte of the signature changed", false, true, Key("publisher"), false},
    };
    for (const auto& c : cases) {
        std::string text = manifest;
        if (c.flipMessage)
            text[20] ^= 1;
        EcSignature sig = *signature;
        // Byte 40 of 64 lies in the second half of the signature, so this row fails only if that
        // half is really checked.
        if (c.flipSignature)
            sig[40] ^= 1;
        // A new hash object is needed for each row, because Finish can be called once per object.
        Sha256 hash;
        hash.Add(text.data(), text.size());
        EXPECT_EQ(SignedByOneOf(*hash.Finish(), sig, ParsePublisherKeys(c.keys)), c.verifies) << c.what;
    }
}

struct ReleaseCase {
    const char* what;
    std::string keys;
    const char* file;
    PublishedTree::Read read;
};

TEST(PublishedTree, TakesOnlyAStatementTheKeySigned)
{
    // The outcome separates a file that could not be read from one that was read but lacks a valid
    // signature by a configured key. With an empty key list the signature is not asked for, so
    // even the edited statement is taken.
    const ReleaseCase cases[] = {
        {"signed, its key", Key("publisher"), "release.dat", PublishedTree::Read::taken},
        {"signed, another key", Key("other"), "release.dat", PublishedTree::Read::notPublishers},
        {"unsigned, with keys", Key("publisher"), "release-unsigned.dat", PublishedTree::Read::notPublishers},
        {"version edited after signing", Key("publisher"), "release-edited.dat", PublishedTree::Read::notPublishers},
        {"missing, with keys", Key("publisher"), "no such release.dat", PublishedTree::Read::unreadable},
        // Without keys a statement is taken as it stands; it still fixes the manifest.
        {"unsigned, no keys", "", "release-unsigned.dat", PublishedTree::Read::taken},
        {"edited, no keys", "", "release-edited.dat", PublishedTree::Read::taken},
    };
    for (const auto& c : cases) {
        AcceptedRelease release;
        EXPECT_EQ(PublishedTree(c.keys).ReadRelease(kDir + c.file, release), c.read) << c.what;
    }
}

// Follows the order of use: ReadRelease yields the statement, TakeManifest accepts the manifest
// whose size and digest it names, and only then can FileMatches and ObjectOf answer for listed
// names.
TEST(PublishedTree, ChecksFilesAgainstTheManifestTheStatementNames)
{
    PublishedTree tree(Key("publisher"));
    ASSERT_TRUE(tree.Enabled());
    AcceptedRelease release;
    ASSERT_EQ(tree.ReadRelease(kDir + "release.dat", release), PublishedTree::Read::taken);
    EXPECT_EQ(release.statement.version, 7);
    // A manifest of other bytes than the statement names is not taken.
    EXPECT_FALSE(tree.TakeManifest(kDir + "listed.txt", release.statement));
    // A refused manifest leaves the tree holding none, so no file can be matched against it.
    EXPECT_FALSE(tree.HoldsManifest());
    ASSERT_TRUE(tree.TakeManifest(kDir + "manifest.dat", release.statement));
    EXPECT_TRUE(tree.FileMatches("Client/listed.txt", kDir + "listed.txt"));
    EXPECT_FALSE(tree.FileMatches("Client/unlisted.txt", kDir + "listed.txt"));
    // Being listed is not enough; the content at the local path must also be what the record
    // describes.
    EXPECT_FALSE(tree.FileMatches("Client/listed.txt", kDir + "manifest.dat"));
    EXPECT_EQ(tree.ObjectOf("Client/listed.txt").substr(0, 8), "Objects/");
    EXPECT_EQ(tree.ObjectOf("Client/unlisted.txt"), "");

    // The same size, one byte other.
    std::string changed = *ReadWhole(kDir + "listed.txt");
    changed[5] ^= 1;
    WriteWhole("changed.txt", changed);
    // As the size still agrees, only the digest can tell this file from the listed one.
    EXPECT_FALSE(tree.FileMatches("Client/listed.txt", "changed.txt"));

    // A failed LoadKept also drops the manifest held before: the name that matched above is no
    // longer found until a good pair is loaded.
    EXPECT_FALSE(tree.LoadKept(kDir + "release-edited.dat", kDir + "manifest.dat"));
    EXPECT_EQ(tree.Find("Client/listed.txt"), nullptr);
    EXPECT_TRUE(tree.LoadKept(kDir + "release.dat", kDir + "manifest.dat"));
    EXPECT_FALSE(PublishedTree("").Enabled());
}

TEST(PublishedTree, SaysWhenTheManifestIsOverTheCap)
{
    PublishedTree tree(Key("publisher"));
    AcceptedRelease release;
    ASSERT_EQ(tree.ReadRelease(kDir + "release.dat", release), PublishedTree::Read::taken);
    // A statement that names a manifest one byte over the cap: nothing is read of it.
    ReleaseStatement big = release.statement;
    // The file on disk is still the small real manifest, so the refusal comes from the size in the
    // statement.
    big.manifestSize = PatchManifest::kMaxBytes + 1;
    EXPECT_FALSE(tree.TakeManifest(kDir + "manifest.dat", big));
    EXPECT_TRUE(tree.ManifestTooLarge());

    // A manifest within the cap that fails is not the one named, as before.
    EXPECT_FALSE(tree.TakeManifest(kDir + "listed.txt", release.statement));
    // The flag describes the latest attempt, so a later failure for another reason clears it.
    EXPECT_FALSE(tree.ManifestTooLarge());
}

} // namespace
