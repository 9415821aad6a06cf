/*
 * Holds cached code tables to the results of slower references: covers computed from scratch, a
 * "coverfull" table fed the same candidates, and values worked out by hand. The helpers build
 * repeatable data, and Contents turns a table into pairs that can be compared. A change goes into
 * a table either in one call, AddAndCommit or DelAndCommit, or in the steps Add, CoverDB and
 * CommitAdd, and both ways have to end alike.
 */
#include <set>

#include <gtest/gtest.h>

#include "blocks/dwisk/codetable/coverpartial/CCCPCodeTable.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using TablePtr = std::unique_ptr<CodeTable>;

TablePtr MakeTable(Database& db, const std::string& name = "coverpartial",
                   CTInitType init = CTInitType::Standard) {
    TablePtr table = CodeTable::Create(name, db.GetDataType());
    table->UseThisStuff(db, db.GetDataType(), init, /*maxSetLength=*/2);
    return table;
}

ItemSetPtr MakeCandidate(const Database& db, const Items& items, uint64_t id = 0) {
    return db.CreateItemSet(items, {.stdLength = db.CalcStdLength(items), .candidateId = id});
}

// The pairs keep the order of GetCodes, so comparing two results checks the order of the codes as
// well as their sets and usages.
std::vector<std::pair<Items, uint32_t>> Contents(const CodeTable& table) {
    std::vector<std::pair<Items, uint32_t>> contents;
    for (const Code& code : table.GetCodes())
        contents.push_back({code.set->GetValues(), code.usage});
    return contents;
}

/// Rows over ten items that lie `spacing` apart, and as many empty rows as asked for.
Rows SpreadRows(size_t numRows, Item spacing, size_t numEmpty = 0) {
    // The items are 0 to 9 before scaling, so a spacing of 14 ends at 126, which still fits a
    // 128-bit mask, with 0 to 56 in its low half and 70 to 126 in its high half.
    Rows rows = RandomRows(7, numRows, 10, 0.7);
    for (Items& row : rows) {
        for (Item& item : row) item *= spacing;
    }
    // Empty rows go in after the first row, which needs numRows to be at least 1.
    rows.insert(rows.begin() + 1, numEmpty, Items{});
    return rows;
}

/// Distinct parts of the rows, numbered in order.
ItemSetList ManyCandidates(const Database& db, size_t count) {
    std::mt19937 random(3);
    std::set<Items> seen;
    ItemSetList candidates;
    while (candidates.size() < count) {
        Items items = db.GetRow(random() % db.GetNumRows()).GetValues();
        std::erase_if(items, [&](Item) { return random() % 2 == 0; });
        // Rejected draws are simply repeated, and nothing else ends the loop, so the rows must
        // offer at least `count` different subsets of two or more items. Ten items allow at most
        // 1024 - 11 = 1013 of them.
        if (items.size() < 2 || !seen.insert(items).second) continue;
        candidates.push_back(MakeCandidate(db, items, candidates.size()));
    }
    return candidates;
}

TEST(CCCPCodeTable, EqualsAFreshCoverOnEveryFastPath) {
    using enum DataShape;
    using enum ItemSetType;
    const struct {
        Rows rows;
        DataShape shape;
        ItemSetType type;
        bool binned = false;
        bool wideVectors = true;
    } cases[] = {
        // Whole and partial blocks of both sizes, and items in both halves of a 128-bit mask.
        {SpreadRows(300, 14), Dense, BM128},
        {.rows = SpreadRows(300, 14), .shape = Dense, .type = BM128, .wideVectors = false},
        {.rows = SpreadRows(300, 5), .shape = Dense, .type = BAI32, .binned = true},
        {.rows = SpreadRows(200, 64), .shape = Sparse, .type = Uint16, .wideVectors = false},
        {.rows = SpreadRows(40, 50), .shape = Sparse, .type = BAI32, .binned = true},
        {SpreadRows(40, 14, 120), Sparse, BM128},
    };
    uint32_t seed = 0;
    for (const auto& [rows, shape, type, binned, wideVectors] : cases) {
        // Makes sure the data has the density its case is meant for; otherwise the case could pass
        // while exercising a different path.
        ASSERT_EQ(ShapeOf(*MakeDatabase(rows, type, binned)), shape);
        // The conjunction can only turn wide vectors off, so a machine that starts without them is
        // never made to use them.
        const ScopedValue vectors(Cpu::sUseWideVectors, Cpu::sUseWideVectors && wideVectors);
        ExpectFreshCovers({.name = "cccoverpartial-usg", .resumes = false, .rows = rows}, type,
                          binned, ++seed);
    }
}

TEST(CCCPCodeTable, AgreesWithTheFullCoverOnManyElementsAndManyRows) {
    const struct {
        Rows rows;
        size_t numElements;
    } cases[] = {{SpreadRows(150, 1), 140}, {SpreadRows(150, 64), 140}, {SpreadRows(17000, 1), 8}};
    for (const auto& [rows, numElements] : cases) {
        const auto db = MakeDatabase(rows, ItemSetType::Uint16);
        const TablePtr cached = MakeTable(*db);
        const TablePtr full = MakeTable(*db, "coverfull");
        for (const ItemSetPtr& candidate : ManyCandidates(*db, numElements)) {
            cached->AddAndCommit(candidate, candidate->candidateId);
            // This table gets a clone, so nothing its cover writes into a set can reach the object
            // that the cached table was given.
            full->Add(candidate->Clone(), candidate->candidateId);
            full->CoverDB(full->GetCurStats());
            full->CommitAdd(false);
        }
        EXPECT_EQ(Contents(*cached), Contents(*full));
        EXPECT_NEAR(cached->GetCurStats().size, full->GetCurStats().size, 1e-6);
        EXPECT_NEAR(cached->CalcEncodedDbSize(*db), full->GetCurStats().encDbSize, 1e-5);
        // Only the usage sum is handed over, so the size compared below has to come from
        // CalcTotalSize itself.
        CoverStats recomputed{.usgCountSum = cached->GetCurStats().usgCountSum};
        cached->CalcTotalSize(recomputed);
        EXPECT_NEAR(recomputed.size, full->GetCurStats().size, 1e-6);
    }
}

TEST(CCCPCodeTable, ACopyThatUndidChangesMeasuresExactlyTheSameAndWritesToNoElement) {
    for (const ItemSetType type : kAllTypes) {
        const auto db = MakeDatabase(SpreadRows(200, 3), type);
        const ItemSetList sets = ManyCandidates(*db, 60);
        const TablePtr table = MakeTable(*db, "coverpartial", CTInitType::Empty);
        for (size_t i = 0; i < 30; ++i) table->AddAndCommit(sets[i], i);
        const double committedSize = table->GetCurStats().size;

        // Set 30 is added and covered but not committed, so the clone taken next must hold the 30
        // committed sets and not this one.
        table->Add(sets[30], 30);
        table->CoverDB(table->GetCurStats());
        const TablePtr copy = table->Clone();
        EXPECT_EQ(copy->GetNumSets(), 30u);
        // Each round deletes a set, adds another, restores the first and deletes the second, which
        // amounts to no change. The size is compared without a tolerance, so rounding errors left
        // behind by adding and subtracting would fail here.
        for (size_t i = 0; i < 30; ++i) {
            copy->DelAndCommit(*sets[i]);
            copy->AddAndCommit(sets[30 + i], 30 + i);
            copy->UndoPrune(sets[i]);
            copy->DelAndCommit(*sets[30 + i]);
            ASSERT_EQ(copy->GetCurStats().size, committedSize);
        }
        copy->AddAndCommit(sets[30], 30);
        table->CommitAdd(false);
        EXPECT_EQ(Contents(*copy), Contents(*table));
        EXPECT_EQ(copy->GetCurStats().size, table->GetCurStats().size);
        EXPECT_EQ(copy->GetPostPruneList(), table->GetPostPruneList());
        // Both tables were given these same set objects; they must keep usages in their own codes
        // and leave the count in the set at 0.
        for (const ItemSetPtr& set : sets) EXPECT_EQ(set->usageCount, 0u);
    }
}

TEST(CCCPCodeTable, KeepsTheStartingSizeAsAnOffsetAndNeverGoesBelowZeroBits) {
    for (size_t numRows = 1; numRows < 40; ++numRows) {
        const auto db = MakeDatabase(Rows(numRows, {0, 1, 2}));
        const TablePtr standard = MakeTable(*db);
        const TablePtr empty = MakeTable(*db, "coverpartial", CTInitType::Empty);
        for (const auto* table : {&standard, &empty})
            (*table)->AddAndCommit(MakeCandidate(*db, {0, 1, 2}), 0);
        // The one set covers each row, so its code takes -log2(n/n) = 0 bits; rounding may leave a
        // tiny positive rest but never a negative size.
        EXPECT_GE(standard->GetCurStats().encDbSize, 0);
        EXPECT_LT(standard->GetCurStats().encDbSize, 1e-9);
        EXPECT_NEAR(standard->GetCurStats().size - empty->GetCurStats().size, db->GetStdCtSize(),
                    1e-9);
    }
}

TEST(CCCPCodeTable, LoadedFromAFileItHasItsUsagesAndEncodesRowsButCannotGoOn) {
    const auto db = MakeDatabase(SpreadRows(50, 1));
    const TablePtr table = MakeTable(*db);
    for (const ItemSetPtr& set : ManyCandidates(*db, 10)) table->AddAndCommit(set, 0);
    const TempDir dir;
    table->WriteToDisk(dir.Path("table.ct"));

    for (const char* name : {"coverpartial", "cccoverpartial-usg"}) {
        const TablePtr loaded = CodeTable::LoadCodeTable(dir.Path("table.ct"), *db, name);
        EXPECT_EQ(Contents(*loaded), Contents(*table));
        EXPECT_NEAR(loaded->CalcEncodedDbSize(*db), table->GetCurStats().encDbSize, 1e-6);
        loaded->Add(MakeCandidate(*db, {0, 9}), 0);
        EXPECT_TRUE(FailureOf([&] {
                        loaded->CoverDB(loaded->GetCurStats());
                    }).starts_with("CoverNoBinsDB - Not implemented."));
    }
}

TEST(CCCPCodeTable, ACorrectionGivesAnUnseenRowAFiniteLength) {
    const auto db = MakeDatabase({{0, 1}, {0, 1}, {2}});
    const TablePtr table = MakeTable(*db);
    table->AddAndCommit(MakeCandidate(*db, {0, 1}), 0);
    const ItemSetPtr row = MakeCandidate(*db, {0, 2});
    // The usages are 2 for {0, 1}, 1 for item 2 and 0 for items 0 and 1 alone, so the code of item
    // 0 in this row has infinite length.
    EXPECT_TRUE(std::isinf(table->CalcTransactionCodeLength(*row)));
    table->AddOneToEachUsageCount();
    // One more use each gives 3, 2, 1 and 1, in total 7: item 0 costs log2(7/1) bits and item 2
    // costs log2(7/2).
    EXPECT_NEAR(table->CalcTransactionCodeLength(*row), std::log2(7.0) + std::log2(3.5), 1e-9);
}

TEST(CCCPCodeTable, RefusesWhatIsOutOfOrder) {
    const auto db = MakeDatabase({{0, 1}, {0, 1}}, ItemSetType::Uint16, true);
    const TablePtr table = MakeTable(*db);
    table->AddAndCommit(MakeCandidate(*db, {0, 1}), 0);
    // The set passed here is a new object with the same items as the committed one, and equal
    // items alone do not make it found.
    EXPECT_EQ(FailureOf([&] {
                  table->Del(*MakeCandidate(*db, {0, 1}), Deletion::Pending);
              }),
              "Del - Itemset not found!");
    EXPECT_TRUE(FailureOf([&] {
                    table->CoverDB(table->GetCurStats());
                }).starts_with("CoverBinnedDB - Not implemented."));
    EXPECT_THROW(table->Add(db->CreateItemSet(Items{0, 2}), 1), Failure);
    EXPECT_EQ(table->GetNumSets(), 1u);
}

}  // namespace
}  // namespace kav::test
