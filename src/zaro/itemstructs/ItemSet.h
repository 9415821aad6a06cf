#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zaro/itemstructs/ItemSetPtr.h"
#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

class Database;
class ItemTranslator;
enum class IscOrderType;

using ItemSetList = std::vector<ItemSetPtr>;

/// The numbers that an item set carries beside its items.
struct ItemSetCounts {
    static constexpr uint64_t kNoCandidateId = ~uint64_t{0};

    uint32_t usageCount = 0;  ///< Weighted rows whose cover uses the set; of a row: its bin count.
    uint32_t support = 0;     ///< Weighted rows that hold the set.
    uint32_t numOccs = 0;     ///< Rows that hold the set, known also without the list of them.
    uint32_t id = 0;          ///< For compressors that number their elements.
    double stdLength = 0;     ///< The sum of the items' standard code lengths, in bits.
    uint64_t candidateId = kNoCandidateId;  ///< Place in its collection; of a row: transaction id.
    uint32_t extraCount = 0;                ///< A second usage, for the tables that need one.
    uint32_t prevUsageCount = 0;
    uint32_t prevExtraCount = 0;
};

/// A database row, a candidate or a code-table element: distinct items with their counts and row
/// lists. It lives behind an `ItemSetPtr`. The two sets of an operation have the same type; only
/// the reference count is safe to change from several threads.
class ItemSet : public ItemSetCounts {
public:
    virtual ~ItemSet();
    ItemSet& operator=(const ItemSet&) = delete;

    /// The items may come in any order and may repeat. One that the type cannot hold (128 or more
    /// in BM128, `alphabetLength` or more in BAI32) is a failure.
    /// Name the counts that matter: `{.usageCount = 1, .support = 1}`.
    static ItemSetPtr Create(ItemSetType type, std::span<const Item> items, size_t alphabetLength,
                             const ItemSetCounts& counts = {});
    static ItemSetPtr CreateSingleton(ItemSetType type, Item item, size_t alphabetLength,
                                      const ItemSetCounts& counts = {});
    static ItemSetPtr CreateEmpty(ItemSetType type, size_t alphabetLength,
                                  const ItemSetCounts& counts = {});

    static ItemSetType StringToType(std::string_view word);
    /// None for an empty word, which leaves the choice to the reader. Any other word that names no
    /// type is a failure that names `key` and lists the types.
    static ItemSetType RequireType(std::string_view word, std::string_view key);
    static std::string TypeToString(ItemSetType type);
    /// The words of all types, as a failure lists them: "uint16, bai32, bm128".
    static std::string TypeWords();
    static std::string TypeToFullName(ItemSetType type);

    /// The bytes that the memory budgets reckon with for one set; never less than it takes.
    static uint32_t MemUsage(ItemSetType type, size_t alphabetLength, uint32_t maxSetLength);
    static uint32_t MemUsage(const Database& db);  // Defined with the database.

    static void SortItemSetArray(ItemSetList& sets, IscOrderType order);  // With the orders.
    static ItemSetList ConvertItemSetListToArray(const std::list<ItemSetPtr>& sets);

    // --- Items

    virtual ItemSetType GetType() const = 0;
    virtual uint32_t GetMemUsage() const = 0;
    virtual uint32_t GetLength() const = 0;
    /// The largest item; `kNoItem` for the empty set.
    virtual Item GetLastItem() const = 0;
    virtual bool IsItemInSet(Item item) const = 0;

    /// The items ascending. `GetValuesIn` reuses the caller's buffer.
    std::vector<Item> GetValues() const;
    virtual void GetValuesIn(std::vector<Item>& values) const = 0;
    virtual void GetValuesIn(std::vector<uint32_t>& values) const = 0;
    /// Adds `amount` to the count of every item.
    virtual void IncrementValues(std::span<uint32_t> counts, int64_t amount) const = 0;

    virtual bool Equals(const ItemSet& other) const = 0;
    virtual bool Intersects(const ItemSet& other) const = 0;
    /// Whether `other` is a subset of this set.
    virtual bool IsSubset(const ItemSet& other) const = 0;

    // Each gives -1, 0 or 1. BM128 orders a set after its extensions, the other types before.
    virtual int CmpLexicographically(const ItemSet& other) const = 0;
    int CmpSupport(const ItemSet& other) const;
    int CmpArea(const ItemSet& other) const;
    uint64_t GetArea() const { return uint64_t{support} * GetLength(); }

    virtual void AddItemToSet(Item item) = 0;
    virtual void RemoveItemFromSet(Item item) = 0;
    virtual void Remove(const ItemSet& other) = 0;
    virtual void Unite(const ItemSet& other) = 0;
    /// Makes the set empty; its counts stay.
    virtual void CleanTheSlate() = 0;
    /// Makes the set {0, 1, ..., count - 1}.
    void FillHerUp(uint32_t count);
    /// Orders the items. Bitmaps are ordered by nature.
    virtual void Sort() {}

    /// BAI32 cannot translate, and BM128 only forward.
    virtual void TranslateForward(const ItemTranslator& translator) = 0;
    virtual void TranslateBackward(const ItemTranslator& translator) = 0;

    // --- New sets

    ItemSetPtr Clone() const;
    /// A clone without usage rows and text id.
    ItemSetPtr CloneLight() const;
    ItemSetPtr Remainder(const ItemSet& other) const;
    /// Its occurrence rows are those the two have in common; its support and standard length are
    /// the caller's to set.
    ItemSetPtr Union(const ItemSet& other) const;
    ItemSetPtr Intersection(const ItemSet& other) const;

    // --- Texts

    /// "3 8", "3 8 (usage)", "3 8 (support)" or "3 8 (usage,support)".
    std::string ToString(bool withCount = false, bool withSupport = false) const;
    /// "3 8 (usage,support) ". The second form is for a usage that is kept outside the set.
    std::string ToCodeTableString() const { return ToCodeTableString(usageCount); }
    std::string ToCodeTableString(uint32_t usage) const;

    const std::string& GetDNID() const { return GetExtras().DNID; }
    void SetDNID(std::string text) { EditExtras().DNID = std::move(text); }

    // --- The rows that hold the set

    const RowList& GetOccs() const { return GetExtras().occs; }
    uint32_t GetNumOccs() const { return numOccs; }
    /// Also sets `numOccs` and empties the usage rows.
    void SetDBOccurrence(RowList rows);
    void DetermineDBOccurence(const Database& db, bool recount = true);  // With the database.
    static void UpdateDBOccurrencesAfterUnion(const ItemSet& a, const ItemSet& b, ItemSet& united);

    // --- The rows whose cover uses the set. None of these changes `usageCount`.

    const RowList& GetUsages() const { return GetExtras().usages; }
    const RowList& GetPrevUsages() const { return GetExtras().prevUsages; }
    void SetUsage(RowList rows) { EditExtras().usages = std::move(rows); }
    void SetAllUsed() { SetUsage(GetOccs()); }
    void SetAllUnused();
    /// Appends a row beyond all present ones.
    void PushUsed(uint32_t row) { EditExtras().usages.push_back(row); }
    void SetUsed(uint32_t row) { SetUsed(std::span(&row, 1)); }
    void SetUnused(uint32_t row) { SetUnused(std::span(&row, 1)); }
    void SetUsed(std::span<const uint32_t> ascendingRows);
    void SetUnused(std::span<const uint32_t> ascendingRows);

    /// Saves, or brings back, the two usage counts and the usage rows.
    void BackupUsage();
    void RollbackUsage();
    /// Saves them and starts again from nothing.
    void ResetUsage();
    /// Neither used now nor before the last change.
    bool Unused() const { return usageCount == 0 && prevUsageCount == 0; }

    // --- Sharing; `ItemSetPtr` calls these.

    void Ref() { refCount.fetch_add(1, std::memory_order_relaxed); }
    void UnRef();
    bool IsShared() const { return refCount.load(std::memory_order_acquire) > 1; }

protected:
    explicit ItemSet(const ItemSetCounts& counts) : ItemSetCounts(counts) {
        prevUsageCount = usageCount;
    }
    /// Copies the counts alone.
    ItemSet(const ItemSet& other) : ItemSetCounts(other) {}

private:
    /// What most candidates never get, kept apart so that millions of them stay small.
    struct Extras {
        RowList occs;
        RowList usages;
        RowList prevUsages;
        std::string DNID;
    };

    virtual ItemSetPtr CopyItemsAndCounts() const = 0;
    virtual void KeepCommon(const ItemSet& other) = 0;

    const Extras& GetExtras() const { return mExtras ? *mExtras : sNoExtras; }
    Extras& EditExtras();
    void StartAfresh();

    static const Extras sNoExtras;

    std::atomic<uint32_t> refCount = 1;
    std::unique_ptr<Extras> mExtras;
};

/// A clone of every set, in order.
ItemSetList CloneAll(std::span<const ItemSetPtr> sets);

}  // namespace kav
