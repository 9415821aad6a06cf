#pragma once

#include <span>
#include <vector>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/cache/ElementSieve.h"
#include "blocks/dwisk/codetable/coverpartial/cache/LevelCache.h"
#include "blocks/dwisk/codetable/coverpartial/cache/RowBlock.h"
#include "qtils/Cpu.h"

namespace kav {

/// The elements of a table and how they cover a database, which it borrows and whose occurrence
/// lists are enabled. It works out what one addition or deletion does by covering again only the
/// rows that hold the changed set, from the cached level in front of it.
///
/// `Prepare` names the change; `Compare` and `Commit` are about that change.
template <ItemSetType T>
class CachedCover {
public:
    explicit CachedCover(const Database& db);

    const ElementList& GetElements() const { return mElements; }

    /// The set comes in at `position`, or is the element there and goes. False when it is plain
    /// already that no row changes.
    bool Prepare(ChangeType type, const ItemSet& set, uint32_t position);

    /// Reports, block by block, the rows that use a code before and after the change:
    ///
    ///     visitor.ChangedSet(block, rows)
    ///     visitor.Element(position, block, rows)   the position is that of before the change
    ///     visitor.Singleton(item, block, rows)
    ///
    /// Rows that are not reported keep their cover.
    template <class Visitor>
    void Compare(Visitor& visitor);

    void CommitAdd(ItemSetPtr set);
    void CommitDel();
    /// An element that no row uses goes without preparation.
    void EraseUnused(uint32_t position);

    /// Takes an element in without covering with it; no change can be prepared after that.
    void InsertUnseen(uint32_t position, ItemSetPtr set) {
        mElements.Insert(position, std::move(set));
    }

private:
    /// One block on its way through the elements.
    template <class Block>
    struct Walk {
        /// Covers with the elements up to `end`, and visits each one used with its rows.
        template <class Visitor>
        void AdvanceTo(uint32_t end, Visitor&& visit) {
            ForEachBitIn(worthTrying, next, end, [&](uint32_t position) {
                block.Cover(elements.GetItems(position),
                            [&](const auto& rows) { visit(position, rows); });
            });
            next = end;
        }

        Block& block;
        const ElementList& elements;
        std::span<const uint64_t> worthTrying;
        uint32_t next;
    };

    static constexpr auto kIgnore = [](const auto&...) {};

    CachedCover(const Database& db, DataShape shape);

    /// Takes the rows, in blocks, just past the changed set; `finish(walk)` goes on from there.
    template <class SetVisitor, class Finish>
    void Recover(SetVisitor&& visitSet, Finish&& finish);
    void RefreshLevels();

    size_t GetLength() const { return mChangedItems.size(); }
    /// Behind all elements of its length a set starts from their level, else from the one before.
    size_t GetStartLength() const {
        return GetLength() + (mPosition < mElements.EndOf(GetLength()) ? 1 : 0);
    }

    ElementList mElements;
    ElementSieve mSieve;
    LevelCache<T> mLevels;
    RowBlock<1> mSmallBlock;
    RowBlock<2> mLargeBlock;

    ChangeType mType = ChangeType::None;
    uint32_t mPosition = 0;
    std::vector<Item> mChangedItems;
    RowList changedRows;  ///< Those that hold the set at its level; only they can change.
};

template <ItemSetType T>
template <class SetVisitor, class Finish>
void CachedCover<T>::Recover(SetVisitor&& visitSet, Finish&& finish) {
    const Level<T>& level = mLevels.After(GetStartLength());
    const uint32_t start = mElements.EndOf(GetStartLength());
    std::span<const uint32_t> rest = changedRows;
    const auto recoverIn = [&]<class Block>(Block& block) {
        const size_t count = std::min(rest.size(), Block::kMaxRows);
        block.Load(rest.first(count), level);
        rest = rest.subspan(count);
        Walk<Block> walk{block, mElements, mSieve.Sift(block.GetPresentItems(), start), start};
        walk.AdvanceTo(mPosition, kIgnore);
        block.Cover(mType == ChangeType::Add ? Side::After : Side::Before, mChangedItems,
                    [&](const auto& rows) { visitSet(block, rows); });
        if (mType == ChangeType::Delete) ++walk.next;
        finish(walk);
        block.Clear();
    };
    Cpu::RunVectorised([&] {
        while (rest.size() > mSmallBlock.kMaxRows) recoverIn(mLargeBlock);
        if (!rest.empty()) recoverIn(mSmallBlock);
    });
}

template <ItemSetType T>
template <class Visitor>
void CachedCover<T>::Compare(Visitor& visitor) {
    const auto visitSet = [&](const auto& block, const auto& rows) {
        visitor.ChangedSet(block, rows);
    };
    Recover(visitSet, [&](auto& walk) {
        walk.AdvanceTo(mElements.Size(), [&](uint32_t position, const auto& rows) {
            visitor.Element(position, walk.block, rows);
        });
        for (const Item item : walk.block.GetPresentItems().GetList()) {
            visitor.Singleton(item, walk.block, walk.block.GetUncovered(item));
        }
    });
}

}  // namespace kav
