#pragma once

#include "blocks/zeva/GainEstimator.h"
#include "blocks/zeva/UnionCompressor.h"
#include "blocks/zeva/structs/CoUsage.h"

namespace kav {

/// The base of the compressors that test unions in the order of an estimate, made from the rows
/// whose cover uses both codes. That takes a table with usage rows and a database without bins.
///
/// Every code has an id: that of a singleton is its item, and the elements follow, each with a new
/// one.
class EstimatingCompressor : public UnionCompressor {
public:
    using UnionCompressor::UnionCompressor;

    void UseThisStuff(Database& db, ItemSetCollection& isc, ItemSetType type, CTInitType init,
                      bool fastOccs) final;
    /// Also fails on a table that does not keep the usage rows, which needs no database either.
    void CheckSettings(PruneStrategy strategy) const override;
    void CheckDatabase(const Database& db) const override;

protected:
    /// The configuration names of the tables that keep what the compressor reads.
    virtual std::vector<std::string_view> GetSuitableTables() const = 0;

    /// Per item a singleton with its id, its standard length and its occurrence rows.
    ItemSetList MakeSingletons() const;
    void GiveId(ItemSet& element) { element.id = mNextId++; }
    uint32_t GetNumIds() const { return mNextId; }
    /// For the table as it is now.
    GainEstimator MakeEstimator() const;

    /// Adds the candidate and covers; `Keep` or `Reject` must follow.
    void Test(const ItemSetPtr& candidate, std::string_view negativeSize);
    /// Gives the candidate its id. Returns the elements that were pruned, among which it may be.
    ItemSetList Keep(ItemSet& candidate, double estimate);
    void Reject(const ItemSet& candidate, double estimate);

    /// Warns that a key that is set has no effect on this run.
    static void WarnOfIdleKey(std::string_view key, std::string_view reason);

    CoUsage mCoUsage;
    uint64_t mNumTested = 0;

private:
    /// Fails on a table that does not keep the usage rows that the compressor reads.
    void CheckTable() const;
    void Log(std::string_view verdict, const ItemSet& candidate, double size, double sizeBefore,
             double estimate);

    uint32_t mNextId = 0;
};

}  // namespace kav
