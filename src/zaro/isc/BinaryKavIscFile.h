#pragma once

#include "zaro/isc/IscFile.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {

/// The binary collection file, ".bisc": two lines of text, then little-endian records in the
/// representation of the run. The row count is there only when the header says so.
///
///   uint16   length (16 bits), support, row count, the items (16 bits each)
///   bai32    as many 32-bit words as the database's alphabet needs, support, row count
///   bm128    four 32-bit words, support, row count
class BinaryKavIscFile final : public IscFile {
public:
    IscFileType GetType() const override { return IscFileType::Binary; }

    void ReadFileHeader() override;
    ItemSetPtr ReadNextItemSet() override;
    void WriteHeader(const ItemSetCollection& collection, uint64_t numSets) override;
    void WriteItemSet(const ItemSet& set) override;

private:
    struct Counts {
        uint32_t support;
        uint32_t numRows;
    };

    bool HasMoreRecords() override { return Reader().NextBytes(1).has_value(); }
    ItemSetPtr ReadNextUint16ItemSet();
    ItemSetPtr ReadNextBAI32ItemSet();
    ItemSetPtr ReadNextBM128ItemSet();
    void CheckType(std::string_view operation, std::string_view outcry);
    Counts ReadCounts();
    template <class Number>
    Number ReadNumber();
    template <class Number>
    void ReadBuf(std::span<Number> numbers);
    template <ItemSetType T>
    ItemSetPtr CreateSetOf(ItemStore<T> items, Counts counts);

    void WriteUint16ItemSet(const Uint16ItemSet& set);
    void WriteBAI32ItemSet(const BAI32ItemSet& set);
    void WriteBM128ItemSet(const BM128ItemSet& set);
    void WriteCounts(const ItemSet& set);
    template <class Number>
    void WriteNumber(Number number) {
        WriteBuf<Number>({&number, 1});
    }
    template <class Number>
    void WriteBuf(std::span<const Number> numbers);

    void SizeBitmaps(const Database* db, std::string_view operation);

    size_t mBitmapWords = 0;  ///< Of a bai32 record.
};

}  // namespace kav
