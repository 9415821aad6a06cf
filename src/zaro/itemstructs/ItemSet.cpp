/*
 * Implements what item sets do regardless of how their items are stored: creation by type, type
 * words, comparison, cloning and combining, texts, row lists and sharing. `EditExtras` allocates
 * the block for rows and text id on the first write, while reads of a set without one see a shared
 * empty block. `BackupUsage` and `ResetUsage` save the usage counts and rows that `RollbackUsage`
 * brings back, and there is room for one saved state.
 */
#include "zaro/itemstructs/ItemSet.h"

#include "qtils/Format.h"
#include "qtils/Word.h"
#include "zaro/itemstructs/ItemSetForms.h"
#include "zaro/itemstructs/RowList.h"

namespace kav {
namespace {

constexpr Word<ItemSetType> kTypeWords[] = {
    {"uint16", ItemSetType::Uint16}, {"bai32", ItemSetType::BAI32}, {"bm128", ItemSetType::BM128}};

constexpr Word<ItemSetType> kTypeNames[] = {{"uint16 value arrays", ItemSetType::Uint16},
                                            {"32bit bitmap array", ItemSetType::BAI32},
                                            {"128bit bitmap", ItemSetType::BM128}};

// Subtracting would wrap for unsigned numbers; this gives 0 - 1 = -1 for 3 and 5.
int CompareNumbers(uint64_t a, uint64_t b) { return (a > b) - (a < b); }

}  // namespace

const ItemSet::Extras ItemSet::sNoExtras;

ItemSet::~ItemSet() = default;

ItemSetPtr ItemSet::Create(ItemSetType type, std::span<const Item> items, size_t alphabetLength,
                           const ItemSetCounts& counts) {
    return VisitType(type, [&]<ItemSetType T>(TypeTag<T>) -> ItemSetPtr {
        return std::make_unique<ItemSetOf<T>>(items, alphabetLength, counts);
    });
}

ItemSetPtr ItemSet::CreateSingleton(ItemSetType type, Item item, size_t alphabetLength,
                                    const ItemSetCounts& counts) {
    // The span points at the parameter, which lives until `Create` has taken the item over.
    return Create(type, std::span(&item, 1), alphabetLength, counts);
}

ItemSetPtr ItemSet::CreateEmpty(ItemSetType type, size_t alphabetLength,
                                const ItemSetCounts& counts) {
    return Create(type, {}, alphabetLength, counts);
}

ItemSetType ItemSet::StringToType(std::string_view word) {
    return FindWord(kTypeWords, word).value_or(ItemSetType::None);
}

ItemSetType ItemSet::RequireType(std::string_view word, std::string_view key) {
    if (word.empty()) return ItemSetType::None;
    return RequireWord(kTypeWords, word, key, "Unknown datatype: ");
}

std::string ItemSet::TypeToString(ItemSetType type) {
    return std::string(TextOf(kTypeWords, type, "ufo"));
}

std::string ItemSet::TypeWords() { return JoinWords(kTypeWords); }

std::string ItemSet::TypeToFullName(ItemSetType type) {
    return std::string(TextOf(kTypeNames, type, "aliens"));
}

uint32_t ItemSet::MemUsage(ItemSetType type, size_t alphabetLength, uint32_t maxSetLength) {
    switch (type) {
        case ItemSetType::Uint16: return 152 + 2 * maxSetLength;
        case ItemSetType::BAI32: return 160 + 4 * WordBitmap<>::WordsFor(alphabetLength);
        case ItemSetType::BM128: return 228;
        default: throw Failure("Wrong ItemSetType.");
    }
}

ItemSetList ItemSet::ConvertItemSetListToArray(const std::list<ItemSetPtr>& sets) {
    return {sets.begin(), sets.end()};
}

std::vector<Item> ItemSet::GetValues() const {
    std::vector<Item> values;
    GetValuesIn(values);
    return values;
}

int ItemSet::CmpSupport(const ItemSet& other) const {
    return CompareNumbers(support, other.support);
}

int ItemSet::CmpArea(const ItemSet& other) const {
    return CompareNumbers(GetArea(), other.GetArea());
}

void ItemSet::FillHerUp(uint32_t count) {
    CleanTheSlate();
    // In BM128 a count of 130 adds 0 to 127 and then throws at 128, with those items left in the
    // set.
    for (uint32_t item = 0; item < count; ++item) AddItemToSet(static_cast<Item>(item));
}

ItemSetPtr ItemSet::Clone() const {
    ItemSetPtr clone = CopyItemsAndCounts();
    if (mExtras) clone->EditExtras() = *mExtras;
    return clone;
}

ItemSetPtr ItemSet::CloneLight() const {
    ItemSetPtr clone = CopyItemsAndCounts();
    if (mExtras) clone->EditExtras().occs = mExtras->occs;
    return clone;
}

ItemSetPtr ItemSet::Remainder(const ItemSet& other) const {
    // The clone's counts, rows and text id are still those of the full set; only its items shrink.
    ItemSetPtr remainder = Clone();
    remainder->Remove(other);
    return remainder;
}

ItemSetPtr ItemSet::Union(const ItemSet& other) const {
    ItemSetPtr united = CopyItemsAndCounts();
    united->Unite(other);
    if (GetType() == ItemSetType::Uint16) {
        // This has to come before the row list is set below, because it drops the whole extra
        // block. The bitmap types keep this set's counts instead, except for `numOccs`, which the
        // row list replaces.
        united->StartAfresh();
    } else {
        united->SetDNID(GetDNID());
    }
    // Rows {1, 4, 7} and {4, 7, 9} give {4, 7} and a `numOccs` of 2; if either list was not filled
    // in, the result is empty.
    UpdateDBOccurrencesAfterUnion(*this, other, *united);
    return united;
}

ItemSetPtr ItemSet::Intersection(const ItemSet& other) const {
    ItemSetPtr common = Clone();
    common->KeepCommon(other);
    // BAI32 keeps the counts, rows and text id of this set; the other types restart with a usage
    // and support of 1.
    if (GetType() != ItemSetType::BAI32) common->StartAfresh();
    return common;
}

std::string ItemSet::ToString(bool withCount, bool withSupport) const {
    const std::string items = Join(GetValues());
    if (withCount && withSupport) return Format("%s (%u,%u)", items, usageCount, support);
    if (withCount || withSupport) return Format("%s (%u)", items, withCount ? usageCount : support);
    return items;
}

std::string ItemSet::ToCodeTableString(uint32_t usage) const {
    return Format("%s%s(%u,%u) ", ToString(), GetLength() > 0 ? " " : "", usage, support);
}

void ItemSet::SetDBOccurrence(RowList rows) {
    // The size is read before the move, which may leave `rows` empty.
    numOccs = static_cast<uint32_t>(rows.size());
    Extras& extras = EditExtras();
    extras.occs = std::move(rows);
    extras.usages.clear();
    extras.prevUsages.clear();
}

void ItemSet::UpdateDBOccurrencesAfterUnion(const ItemSet& a, const ItemSet& b, ItemSet& united) {
    united.SetDBOccurrence(CommonRows(a.GetOccs(), b.GetOccs()));
}

void ItemSet::SetAllUnused() {
    if (mExtras) mExtras->usages.clear();
}

void ItemSet::SetUsed(std::span<const uint32_t> ascendingRows) {
    InsertRows(EditExtras().usages, ascendingRows);
}

void ItemSet::SetUnused(std::span<const uint32_t> ascendingRows) {
    EraseRows(EditExtras().usages, ascendingRows);
}

void ItemSet::BackupUsage() {
    prevUsageCount = usageCount;
    prevExtraCount = extraCount;
    if (mExtras) mExtras->prevUsages = mExtras->usages;
}

void ItemSet::RollbackUsage() {
    usageCount = prevUsageCount;
    extraCount = prevExtraCount;
    // Copied rather than swapped, so the same backup can be brought back more than once.
    if (mExtras) mExtras->usages = mExtras->prevUsages;
}

void ItemSet::ResetUsage() {
    prevUsageCount = std::exchange(usageCount, 0);
    prevExtraCount = std::exchange(extraCount, 0);
    // The swap saves the current rows without copying them; the older backup that it brings in is
    // cleared next. A usage of 7 becomes 0 with 7 saved, so `Unused` is still false after one
    // reset.
    if (mExtras) mExtras->prevUsages.swap(mExtras->usages);
    SetAllUnused();
}

void ItemSet::UnRef() {
    // A sole holder races with nobody, which spares most candidates the locked instruction.
    if (!IsShared() || refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The acquire and release order above makes the other holders' last writes visible before
        // the set is deleted.
        std::default_delete<ItemSet>()(this);
    }
}

ItemSet::Extras& ItemSet::EditExtras() {
    if (!mExtras) mExtras = std::make_unique<Extras>();
    return *mExtras;
}

void ItemSet::StartAfresh() {
    // Fields not named here fall back to their defaults, so the id, standard length, `numOccs` and
    // candidate id are lost. The reference count is not among them and stays.
    static_cast<ItemSetCounts&>(*this) = {.usageCount = 1, .support = 1, .prevUsageCount = 1};
    mExtras.reset();
}

ItemSetList CloneAll(std::span<const ItemSetPtr> sets) {
    ItemSetList clones;
    clones.reserve(sets.size());
    for (const ItemSetPtr& set : sets) clones.push_back(set->Clone());
    return clones;
}

}  // namespace kav
