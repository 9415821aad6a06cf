#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "croupier/Croupier.h"
#include "qtils/ScratchDirectory.h"
#include "zaro/isc/MinSupport.h"

namespace kav {

/// What the croupiers of frequent sets share: the pattern type, minimum support and order that a
/// tag names, and mining to memory in buffers that become sorted chunk files when they fill.
class FrequentSetCroupier : public Croupier {
public:
    ~FrequentSetCroupier() override;

    /// Ends in ".isc", unless the binary store type was asked for.
    std::string BuildOutputFilename() const override;

    bool CanDealOnline() const override { return true; }
    ItemSetCollection::Ptr MinePatternsToMemory(const Database* db) override;
    void SetIscProperties(ItemSetCollection& collection) override;
    void MinerIsErVolVanCBFunc(ItemSetList sets) override;
    void MinerIsErMooiKlaarMeeCBFunc(ItemSetList sets) override;

protected:
    FrequentSetCroupier();
    /// Configured by `iscname`, or without that by the keys for the tag's parts.
    explicit FrequentSetCroupier(const Config& config);

    /// Takes the tag's parts over; "cls" becomes "closed". `key` is the setting that gave the
    /// tag, which a failure names.
    void Configure(const std::string& tag, std::string_view key);

    /// The given database, or else the one of that name.
    const Database& ProvideDatabase(const Database* db, const std::string& name);
    uint32_t GetAbsoluteMinSupport(const Database& db) const;

    /// How many sets of this size fit under the memory cap, with `spareBytes` on top of it. Even
    /// without any room it is enough to keep the number of chunk files reasonable.
    static size_t GetBufferCapacity(uint32_t setMemUsage, uint64_t spareBytes = 0);

    /// Gives a finished collection file its name.
    static void Publish(const std::string& from, const std::string& to, const std::string& failure);

    /// Runs the miner that `InitOnline` made, which hands its sets to the callbacks.
    virtual void MineOnline() = 0;
    /// No set mined so far is longer.
    virtual uint32_t GetMaxSetLength() const = 0;

    std::string mPatternType = "all";
    /// The setting that named what to mine, as "iscname = chess-all-2000d", for a failure to name.
    std::string mNameSetting;
    MinSupport mMinSupport;
    IscOrderType mOrder = IscOrderType::Unsorted;

    // The wording of the progress lines is the variant's.
    int mQuietLevel = 1;  ///< At this output level and below, start and end are not announced.
    std::string mChunkStoredNote = "             ";

private:
    ItemSetCollection::Ptr MakeCollection(ItemSetList sets);
    std::string GetChunkName() const;
    void SaveChunk(const ItemSetCollection& collection);
    ItemSetCollection::Ptr MergeChunks();

    std::unique_ptr<Database> mOwnDatabase;
    std::optional<ScratchDirectory> mChunkDirectory;
    uint32_t mNumChunks = 0;
    ItemSetCollection::Ptr mLastCollection;
};

}  // namespace kav
