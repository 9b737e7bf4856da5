// The shared reference corpus: real-world and crafted archives from other projects' tests.
// Skipped when the corpus is not on this machine; a CI run fails without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"
#include "tests/support/ReferenceCorpus.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

// The DOS stamp's fields as they stand, without any conversion: "YYYY-MM-DD hh:mm:ss".
std::string DosFields(std::uint32_t stamp)
{
    const unsigned time = stamp & 0xFFFF, date = stamp >> 16;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 0x0F,
                  date & 0x1F, time >> 11, (time >> 5) & 0x3F, 2 * (time & 0x1F));
    return text;
}

// corpus.tsv's rows, grouped by archive in their central-directory order.
std::map<std::string, std::vector<TableRow>> CorpusFacts()
{
    std::map<std::string, std::vector<TableRow>> archives;
    if (CorpusPath("").empty() || !std::ifstream(FixturePath("corpus.tsv")))
        return archives;
    for (TableRow& row : ReadTable(FixturePath("corpus.tsv")))
        archives[row.at("archive")].push_back(std::move(row));
    return archives;
}

} // namespace

// Wherever the reader gets to, it sees the central directory that the corpus's own facts
// record, and an entry that passes its CRC test holds exactly the recorded bytes.
TEST(Corpus, ReaderAgreesWithTheRecordedFacts)
{
    const auto archives = CorpusFacts();
    KVL_NEED_CORPUS(!archives.empty(), "the reference corpus");
    for (const auto& [archive, entries] : archives) {
        SCOPED_TRACE(archive);
        if (entries.front().at("sameBase") != "1")
            continue; // the facts read another directory than the one this reader finds
        std::unique_ptr<CUnzipFile> reader;
        try {
            reader = std::make_unique<CUnzipFile>(CorpusPath(archive));
        } catch (const CException&) {
            continue; // refused archives are the table's matter below
        }
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const TableRow& fact = entries[index];
            SCOPED_TRACE("entry " + fact.at("index"));
            if (index > 0) {
                bool moved = false;
                try {
                    moved = reader->NextEntry();
                } catch (const CException&) {
                }
                if (!moved)
                    break;
            }
            ZipEntryInfo info;
            reader->GetEntryInfo(&info);
            std::string name(info.nameLength, '\0');
            reader->GetEntryInfo(nullptr, name.data(), info.nameLength);
            EXPECT_EQ(Hex(name), fact.at("nameHex"));
            EXPECT_EQ(DosFields(info.dosDateTime), fact.at("dosTime"));
            EXPECT_EQ(info.method, ToUInt32(fact.at("method")));
            EXPECT_EQ(info.crc, ToUInt32(fact.at("crc")));
            if (fact.at("compressedSize") != "-") { // "-": ZIP64 sizes, which the reader does not use
                EXPECT_EQ(info.compressedSize, ToUInt32(fact.at("compressedSize")));
                EXPECT_EQ(info.uncompressedSize, ToUInt32(fact.at("uncompressedSize")));
            }
            EXPECT_EQ(info.externalAttributes, ToUInt32(fact.at("externalAttributes")));

            std::string content;
            try {
                reader->OpenEntry();
                content = ReadToEnd(*reader);
                reader->CloseEntry();
            } catch (const CZipException&) {
                continue;
            }
            EXPECT_EQ(content.size(), info.uncompressedSize);
            EXPECT_EQ(Crc32(content), info.crc);
        }
    }
}

namespace {

// Every entry opened and read to its end in turn: "ok", or the step that failed and the
// cause ("entry:badArchive"); "open:..." when the archive is refused, "next:..." when the
// walk to the following entry fails.
std::string WalkOutcome(const std::string& path)
{
    std::string outcome;
    auto add = [&outcome](const std::string& step) { outcome += (outcome.empty() ? "" : " ") + step; };
    std::unique_ptr<CUnzipFile> reader;
    try {
        reader = std::make_unique<CUnzipFile>(path);
    } catch (const CZipException& e) {
        return "open:" + CauseName(e.m_cause);
    }
    for (;;) {
        const char* step = "entry";
        try {
            reader->OpenEntry();
            step = "read";
            ReadToEnd(*reader);
            step = "close";
            reader->CloseEntry();
            add("ok");
        } catch (const CZipException& e) {
            add(std::string(step) + ":" + CauseName(e.m_cause));
        }
        try {
            if (!reader->NextEntry())
                return outcome;
        } catch (const CZipException& e) {
            add("next:" + CauseName(e.m_cause));
            return outcome;
        }
    }
}

} // namespace

// What this reader does with the corpus's archives, where other readers differ among
// themselves: the expectations come from this reader's rules, noted beside each.
TEST(Corpus, OutcomesOfThisReadersRules)
{
    KVL_NEED_CORPUS(!CorpusPath("").empty(), "the reference corpus");
    const struct {
        const char* archive;
        const char* outcome;
    } cases[] = {
        // Finding the end record and the bytes in front of the archive.
        {"go/test.zip", "ok ok"},
        {"go/test-prefix.zip", "ok ok"},                       // 43 bytes in front, offsets not adjusted
        {"go/test-trailing-junk.zip", "ok ok"},
        {"libarchive/test_read_format_zip_sfx", "ok ok"},
        {"libarchive/test_read_format_zip_padded3.zip", "ok ok"},
        {"commons-compress/COMPRESS-621.zip", "ok"},
        {"python/exe_with_zip", "ok"},
        {"go/comment-truncated.zip", "ok"},                    // the end record nearest the end counts
        {"go/readme.notzip", "open:badArchive"},
        {"go-inline/invalid-70k-zeros.bin", "open:badArchive"},
        {"go-inline/invalid-70k-eocd-sigs.bin", "open:badArchive"},  // disk numbers are not 0
        // The directory must fit in front of the end record, where its offset and size put it.
        {"go/test-baddirsz.zip", "open:badArchive"},
        {"go/test-badbase.zip", "entry:badArchive next:badArchive"},
        {"go-inline/cve-2021-39293-dirsize-overflow.zip", "open:badArchive"},
        {"go-inline/baseoffset-plus-overflow.bin", "open:badArchive"},
        {"python/eocd-only-negative-cd-offset-1.zip", "open:badArchive"},
        {"python/eocd-only-negative-cd-offset-4294967295.zip", "open:badArchive"},
        {"commons-compress/zip_ZipFile-method.zip", "open:badArchive"},  // no central records
        // One disk, 16-bit counts, 32-bit sizes.
        {"commons-compress/COMPRESS-477_split_zip_created_by_zip_split_zip_created_by_zip.zip", "open:badArchive"},
        {"commons-compress/COMPRESS-228.zip", "open:badArchive"},  // ZIP64: entry counts 65535 and 23
        {"go/zip64.zip", "open:badArchive"},
        {"python/exe_with_z64", "open:badArchive"},
        {"libarchive/test_read_format_zip_uncompressed_size_off_by_4gib.zip", "read:badArchive"},
        {"libarchive/test_read_format_zip_with_invalid_traditional_eocd.zip", "open:badArchive"},
        // Methods 0 and 8 only.
        {"python/declared-shrunk-actually-deflated.zip", "entry:badArchive"},
        {"commons-compress/SHRUNK.ZIP", "entry:badArchive entry:badArchive"},
        {"libarchive/test_read_format_zip_winzip_aes256.zip", "entry:badArchive"},
        {"libarchive/test_read_format_zip_symlink_unsupported_compression.zip", "entry:badArchive ok"},
        {"libarchive/test_read_format_zip_7z_lzma.zip",
         "ok ok ok ok entry:badArchive ok ok ok entry:badArchive"},
        // Local headers must agree with their central records; bit 3 defers to the central record.
        {"go/dd.zip", "ok"},
        {"libarchive/test_read_format_zip_length_at_end.zip", "ok"},
        {"commons-compress/bla-stored-dd.zip", "entry:badArchive ok"},
        {"libarchive/test_read_format_zip_7075_utf8_paths.zip",
         "ok entry:badArchive entry:badArchive entry:badArchive"},
        {"go-inline/compressed-directory.jar", "ok ok"},       // deflated, but of size 0
        // The CRC test; a failed entry stays open, so the next OpenEntry repeats the test.
        {"python/bad-crc-stored.zip", "close:crcMismatch"},
        {"python/bad-crc-deflated.zip", "close:crcMismatch"},
        {"libarchive/test_read_format_zip.zip", "ok ok close:crcMismatch"},
        {"go-inline/crc32-not-streamed-corrupt.zip", "close:crcMismatch entry:crcMismatch"},
        // Data that runs past the declared size is a damaged archive: a stored entry whose two
        // sizes differ is refused when it is opened (the next entry still reads), a deflate
        // stream that goes on past the declared size fails the read.
        {"libarchive/test_read_format_zip_size_exceeds_declared_stored.zip", "entry:badArchive ok"},
        {"libarchive/test_read_format_zip_size_exceeds_declared_deflate.zip",
         "read:badArchive entry:crcMismatch"},
        // The encryption flag is not examined: stored ciphertext carries its encryption header,
        // so its two sizes differ; deflated ciphertext never inflates.
        {"python/zipcrypto-stored.zip", "entry:badArchive"},
        {"python/zipcrypto-deflated-dd.zip", "read:corruptData"},
        // Fields that the reader does not judge.
        {"python/unsupported-version-120.zip", "ok"},          // version needed
        {"go/symlink.zip", "ok"},                              // file type in the attributes
        {"go-inline/cve-2021-27919-dotdot.zip", "ok"},         // names are the caller's to judge
        {"libarchive/test_read_format_zip_high_compression.zip", "ok"},
    };
    for (const auto& c : cases) {
        const std::string path = CorpusPath(c.archive);
        if (!std::ifstream(path)) {
            ADD_FAILURE() << c.archive << " is missing from the corpus";
            continue;
        }
        EXPECT_EQ(WalkOutcome(path), c.outcome) << c.archive;
    }
}
