/*
 * Tests the work that goes through chunk files: merging sorted chunks into one collection, and
 * converting a file to another format, order or alphabet. The fixture deals sets out over chunks,
 * merges or converts inside its directory, and supplies the in-memory sort as the reference.
 * Results are compared as drained text or as file bytes, and the directory listing shows whether
 * inputs, chunks and temporary files were kept or removed. The failure tests demand that a merge
 * or conversion that can't finish leaves the files as they were.
 */
#include <bit>

#include "SampleCollections.h"
#include "qtils/RandomUtils.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr IscOrderType kOrderD = IscOrderType::SupportDescLengthDesc;

class MergeAndConvertTest : public CollectionTest {
protected:
    // Holds back what the tested code prints. GoogleTest allows one capture of stdout at a time,
    // so TearDown has to end it before the next test starts another.
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }

    /// Deals the sets out over the chunks of "all.isc".
    void SaveChunks(const Database& db, const ItemSetList& sets, uint32_t numChunks,
                    IscFileType type, IscOrderType order = kOrderD) const {
        for (uint32_t number = 0; number < numChunks; ++number) {
            ItemSetList share;
            // Set i goes to chunk i modulo numChunks. With 9 sets and 30 chunks, chunks 9 to 29
            // stay empty but are still saved.
            for (size_t i = number; i < sets.size(); i += numChunks) share.push_back(sets[i]);
            const auto chunk = InMemory(db, share);
            if (!share.empty()) chunk->DetermineMaxSetLength();
            // Merging compares the heads of the chunks, so every chunk has to be in the order of
            // the result already.
            chunk->SortLoaded(order);
            ItemSetCollection::SaveChunk(*chunk, dir.Path("all.isc"), number, type);
        }
    }

    void Merge(const Database& db, uint32_t numChunks, IscFileType chunkType) const {
        ItemSetCollection::MergeChunks(dir.Path(), dir.Path(), "all.isc", numChunks,
                                       IscFileType::Text, db, chunkType);
    }

    void Convert(const std::string& from, const std::string& to, const Database& db,
                 const IscConversion& conversion) const {
        ItemSetCollection::ConvertIscFile(dir.Path(), from, dir.Path(), to, db, conversion);
    }

    static Texts Sorted(const Database& db, const ItemSetList& sets) {
        const auto collection = InMemory(db, sets);
        collection->SortLoaded(kOrderD);
        return Drain(*collection);
    }
};

TEST_F(MergeAndConvertTest, MergingGivesTheOrderOfSortingInMemory) {
    // The pairs lie around 20 chunks, where merging changes from one pass to merging a pair
    // beforehand, and include an empty collection and more chunks than sets.
    const std::pair<uint32_t, size_t> chunksAndSets[] = {{1, 0},    {1, 200},  {20, 500},
                                                         {21, 500}, {45, 500}, {30, 9}};
    for (const ItemSetType type : kAllTypes) {
        const auto db = Over(100, type);
        for (const auto& [numChunks, numSets] : chunksAndSets) {
            // The text format for chunks gets its turn with 21 chunks; the other counts use binary
            // ones.
            const IscFileType chunkType = numChunks == 21 ? IscFileType::Text : IscFileType::Binary;
            const ItemSetList sets = RandomSets(*db, numSets);
            SaveChunks(*db, sets, numChunks, chunkType);
            Merge(*db, numChunks, chunkType);
            EXPECT_EQ(Drain(*Open("all.isc", *db)), Sorted(*db, sets)) << numChunks << " chunks";
            // A successful merge removes its chunks and leaves nothing else behind.
            EXPECT_THAT(dir.List(), ElementsAre("all.isc"));
        }
    }
}

TEST_F(MergeAndConvertTest, TiesGoToTheFirstChunkButWithinAPairToTheSecond) {
    const auto db = Over(40);
    ItemSetList sets;
    // Same support and same length, and the order used below has no lexicographic tie-break, so
    // the result shows purely which chunk is preferred. The row count isn't given and prints as 0.
    for (const Item item : {0, 1, 2}) sets.push_back(db->CreateItemSet({&item, 1}, {.support = 1}));
    const auto merged = [&](uint32_t numChunks) {
        SaveChunks(*db, sets, numChunks, IscFileType::Text, IscOrderType::SupportDescLengthAsc);
        Merge(*db, numChunks, IscFileType::Text);
        return Drain(*Open("all.isc", *db));
    };
    EXPECT_THAT(merged(20), ElementsAre("0 (1,0)", "1 (1,0)", "2 (1,0)"));
    // With one chunk more than before, chunks 0 and 1 are merged as a pair first, where the second
    // wins: 1 comes before 0. The final merge then prefers the earlier chunk again, so 2 stays
    // last.
    EXPECT_THAT(merged(21), ElementsAre("1 (1,0)", "0 (1,0)", "2 (1,0)"));
}

TEST_F(MergeAndConvertTest, AFailedMergeKeepsEveryChunk) {
    const auto db = Over(40);
    // One number that is merged in a single pass and one that needs merging beforehand.
    for (const uint32_t numChunks : {5, 45}) {
        SaveChunks(*db, RandomSets(*db, 200), numChunks, IscFileType::Binary);
        const std::string last = Format("all.isc-c%d.isc-tmp", numChunks - 1);
        // Takes one byte off the last chunk, so the damage sits in its final record and earlier
        // records can be merged before it is met.
        dir.Write(last, dir.Read(last).substr(0, dir.Read(last).size() - 1));
        const Texts before = dir.List();
        EXPECT_THAT(FailureOf([&] { Merge(*db, numChunks, IscFileType::Binary); }),
                    HasSubstr(last));
        // Asks for one chunk more than was saved.
        EXPECT_THAT(FailureOf([&] { Merge(*db, numChunks + 1, IscFileType::Binary); }),
                    HasSubstr("does not seem to exist"));
        EXPECT_EQ(dir.List(), before);
    }
}

TEST_F(MergeAndConvertTest, ConversionSortsAsLoadingAndSortingDoes) {
    for (const ItemSetType type : kAllTypes) {
        const auto db = Over(128, type);
        ItemSetCollection::WriteItemSetCollection(*InMemory(*db, RandomSets(*db, 300)), "a.isc",
                                                  dir.Path(), IscFileType::None);
        for (const char* code : {"d", "a", "al", "as", "aq", "r", "z", "x", "q", "v", "vr"}) {
            const IscOrderType order = ItemSetCollection::StringToIscOrderType(code);
            // Seeds the generator the same way before the conversion and before the sort in
            // memory, or the random order "r" would give two different shuffles.
            RandomUtils::Init(1);
            Convert("a.isc", "b.bisc", *db, {.order = order});
            const auto loaded = Open("a.isc", *db, true);
            RandomUtils::Init(1);
            loaded->SortLoaded(order);
            EXPECT_EQ(Drain(*Open("b.bisc", *db)), Drain(*loaded)) << code;
        }
    }
}

/// Rows over twelve items in which every count is shared by three items, so that many sets have
/// standard lengths that are equal but for the rounding of their sums.
constexpr Item kNearTieItems = 12;
Rows NearTieRows() {
    constexpr uint32_t kCounts[] = {3, 5, 6, 9};
    // Nine rows, the largest count. Items 0, 4 and 8 occur in rows 0 to 2, while items 3, 7 and 11
    // occur in all of them, so no row is empty.
    Rows rows(9);
    for (Item item = 0; item < kNearTieItems; ++item) {
        for (uint32_t row = 0; row < kCounts[item % 4]; ++row) rows[row].push_back(item);
    }
    return rows;
}

/// A pattern file of every set of three of those items, each listed largest item first.
std::string NearTiePatterns() {
    std::string patterns;
    // Walks through all 4096 subsets of twelve items and keeps the 220 with three members.
    for (uint32_t mask = 0; mask < 1u << kNearTieItems; ++mask) {
        if (std::popcount(mask) != 3) continue;
        // Tests before it decrements, so the loop goes from 11 down to 0 and ends without needing
        // a negative item.
        for (Item item = kNearTieItems; item-- > 0;) {
            if (mask >> item & 1) patterns += Format("%d ", item);
        }
        // Sets with item 0 have an odd mask and get support 2, the others 1. Mask 7 gives "2 1 0
        // (2)". Two supports for 220 sets leave plenty of ties.
        patterns += Format("(%d)\n", 1 + mask % 2);
    }
    return patterns;
}

TEST_F(MergeAndConvertTest, SortingThroughChunksGivesTheFileOfSortingInMemory) {
    dir.Write("a.fi", NearTiePatterns());
    for (const ItemSetType type : kAllTypes) {
        const auto db = MakeDatabase(NearTieRows(), type);
        for (const char* code : {"d", "z", "x", "q", "v", "vr"}) {
            for (const std::string out : {"b.isc", "b.bisc"}) {
                // Binary chunks for the binary output, text chunks for the text output.
                const IscConversion conversion = {
                    .outType = IscFile::StringToType(out),
                    .order = ItemSetCollection::StringToIscOrderType(code),
                    .assumedType = out == "b.bisc" ? ItemSetType::BM128 : ItemSetType::None};
                Convert("a.fi", out, *db, conversion);
                // Keeps the bytes of the first result, since the second conversion writes to the
                // same file.
                const std::string inMemory = dir.Read(out);
                // A limit of one byte leaves no room to sort in memory and forces the way through
                // chunks. It is set after the first conversion, which has to run under the usual
                // limit.
                const ScopedValue<uint64_t> noRoom(Zaro::sMaxMemUse, 1);
                Convert("a.fi", out, *db, conversion);
                EXPECT_EQ(dir.Read(out), inMemory)
                    << ItemSet::TypeToString(type) << ", " << code << ", " << out;
            }
        }
    }
}

TEST_F(MergeAndConvertTest, ConvertsUnderAnyCapAlsoOntoItsOwnInput) {
    const auto db = Over(100);
    // A cap far above what 90 sets need, and one of 262144 bytes.
    for (const uint64_t cap : {uint64_t{1} << 40, uint64_t{1} << 18}) {
        const ScopedValue memory(Zaro::sMaxMemUse, cap);
        for (const size_t numSets : {0, 90}) {
            const ItemSetList sets = RandomSets(*db, numSets);
            ItemSetCollection::WriteItemSetCollection(*InMemory(*db, sets), "a.isc", dir.Path(),
                                                      IscFileType::None);
            // Input and output are one file under two spellings. Removing the input here would
            // delete the result, which the next conversion reads.
            Convert("a.isc", "./a.isc", *db,
                    {.outType = IscFileType::Text, .order = kOrderD, .removeInput = true});
            Convert("a.isc", "b.bisc", *db, {.order = kOrderD, .removeInput = true});
            EXPECT_THAT(dir.List(), ElementsAre("b.bisc"));
            EXPECT_EQ(Open("b.bisc", *db)->GetTag(), "sample-all-1d");
            EXPECT_EQ(Drain(*Open("b.bisc", *db)), Sorted(*db, sets));
        }
    }
}

TEST_F(MergeAndConvertTest, AFailedConversionLeavesInputAndOutputAsTheyWere) {
    const auto db = Over(40);
    dir.Write("a.fi", "1 (3)\n2 (8)\n");
    dir.Write("b.bisc", "old");
    {
        // Makes writing fail beyond 100 bytes. The limit is confined to this block, and both files
        // are written before it starts.
        const FileSizeLimit fullDisk(100);
        EXPECT_THAT(FailureOf([&] { Convert("a.fi", "b.bisc", *db, {.removeInput = true}); }),
                    HasSubstr("Error writing ItemSet"));
    }
    // The database has no translator, so the request must be refused before the old output is
    // touched.
    EXPECT_THAT(FailureOf([&] { Convert("a.fi", "b.bisc", *db, {.translate = true}); }),
                HasSubstr("no item translator"));
    EXPECT_THAT(dir.List(), ElementsAre("a.fi", "b.bisc"));
    // The old content is no valid collection; it just has to be the same bytes as before.
    EXPECT_EQ(dir.Read("b.bisc"), "old");
}

TEST_F(MergeAndConvertTest, AFileWithRecordsBeyondItsCountIsNeverRemovedOrReplaced) {
    const auto db = Over(40);
    // Each file holds more than its reader would deliver: records beyond the count in the header,
    // a set after the blank line that ends a pattern file, or bytes after a header that announces
    // no sets.
    const std::pair<std::string, std::string> files[] = {
        {"a.isc", "kavfis-1.2\n1 3 0 1\n1: 5 (3)\n1: 6 (3)\n"},
        {"a.isc", "kavfis-1.2\n0 3 0 1\n1: 5 (3)\n"},
        {"a.fi", "5 (3)\n\n6 (3)\n"},
        {"a.bisc", "binkavfis-1.1\nmi: numSets=0 minSup=3 maxLen=1\n" + std::string(20, 0)},
    };
    for (const auto& file : files) {
        const std::string& name = file.first;
        dir.Write(name, file.second);
        // The same content serves as chunk 0 for the merge below.
        dir.Write("all.isc-c0.isc-tmp", file.second);
        // Listed anew for each file, because "kept.bisc" from the previous round is still there.
        const Texts before = dir.List();
        // Three actions that would destroy the surplus: removing the input, writing over it, and
        // merging a chunk that is then deleted.
        const std::function<void()> lossy[] = {
            [&] { Convert(name, "b.bisc", *db, {.removeInput = true}); },
            [&] { Convert(name, name, *db, {.order = kOrderD}); },
            [&] { Merge(*db, 1, IscFile::StringToType(name)); },
        };
        for (const auto& action : lossy) EXPECT_THAT(FailureOf(action), HasSubstr("would be lost"));
        EXPECT_EQ(dir.List(), before);
        EXPECT_EQ(dir.Read(name), file.second);
        // Without removal the input stays on disk, so nothing is lost and the same file may be
        // converted.
        EXPECT_NO_THROW(Convert(name, "kept.bisc", *db, {}));
    }
}

TEST_F(MergeAndConvertTest, TranslatesItemsFromBeyondTheAlphabetAndSortsAPatternFile) {
    dir.Write("a.fi", "7 (3)\n7 1000 (8)\n");
    for (const ItemSetType type : kAllTypes) {
        const auto db = Over(3, type);
        // An item becomes the index at which the translator lists it: 1000 turns into 0 and 7 into
        // 2, so {7, 1000} becomes {0, 2}. Items 7 and 1000 lie outside the alphabet of three, so
        // the alphabet can be checked only after translating.
        db->SetItemTranslator(ItemTranslator(Items{1000, 500, 7}));
        // No order is requested, yet the set with support 8 must come first although the pattern
        // file lists it second.
        Convert("a.fi", "b.bisc", *db, {.translate = true});
        EXPECT_THAT(Drain(*Open("b.bisc", *db)), ElementsAre("0 2 (8,8)", "2 (3,3)"));
    }
}

}  // namespace
}  // namespace kav::test
