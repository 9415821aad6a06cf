/*
 * Reads and writes item-set collections as two lines of text followed by packed records. The
 * header settles the data type and the number of bitmap words, and both must be known before a
 * record is touched, because records carry no type and bitmap records no length. Reading goes from
 * raw bytes to a finished set, directly or, when items need translating, by way of the base class.
 * Writing uses the same field order, so a change on one side has to be made on the other.
 */
#include "zaro/isc/BinaryKavIscFile.h"

#include <bit>
#include <cstring>

#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {

// ReadBuf and WriteBuf copy memory without swapping bytes; a big-endian machine would read the
// stored bytes 01 00 as 256 instead of 1.
static_assert(std::endian::native == std::endian::little, "Numbers are copied as they are.");

// --- Reading

void BinaryKavIscFile::ReadFileHeader() {
    const auto [major, minor] = ReadVersion("binkavfis");
    if (major != 1 || (minor != 1 && minor != 2)) {
        throw Error("ReadFileHeader", "Can only read binkavfis version 1.1 and 1.2 files.");
    }
    const std::optional<IscHeader> header = IscHeader::FromLine(ReadLine(), Reader());
    if (!header) throw Error("ReadFileHeader", "Incorrect header.");
    mHeader = *header;
    // For version 1.1 the type is taken from the database, or from the run if there is no
    // database.
    if (minor == 1) {
        mHeader.dataType = GetDatabase() ? GetDatabase()->GetDataType() : GetPreferredDataType();
    }
    if (mHeader.dataType != GetPreferredDataType()) {
        throw Error(
            "ReadFileHeader",
            "Preferred data type does not equal the data type of the file. Things are "
            "bound to go sour, and we don't like sour. Sweeten it!",
            Format("the file has datatype %s, the run %s", ItemSet::TypeToString(mHeader.dataType),
                   ItemSet::TypeToString(GetPreferredDataType())));
    }
    // Needs the data type settled above, since only bai32 insists on a database.
    SizeBitmaps(GetDatabase(), "ReadFileHeader");
    CheckRowCounts();
}

ItemSetPtr BinaryKavIscFile::ReadNextItemSet() {
    switch (mHeader.dataType) {
        case ItemSetType::Uint16: return ReadNextUint16ItemSet();
        case ItemSetType::BAI32: return ReadNextBAI32ItemSet();
        case ItemSetType::BM128: return ReadNextBM128ItemSet();
        default: return nullptr;
    }
}

ItemSetPtr BinaryKavIscFile::ReadNextUint16ItemSet() {
    CheckType("ReadNextUint16ItemSet", "AAAHW, SHIT!");
    std::vector<Item> values(ReadNumber<uint16_t>());
    // The counts lie between the length and the items, so they must be read before the items are.
    const Counts counts = ReadCounts();
    ReadBuf<Item>(values);
    ValueArray<> items(std::move(values));
    // CreateSetOf checks only the last item, so the items must ascend from here on. Values 7, 3, 7
    // become 3, 7, and the set has length 2 although the record says 3.
    if (!std::ranges::is_sorted(items.GetData())) items.Sort();
    items.RemoveDoubles();
    return CreateSetOf<ItemSetType::Uint16>(std::move(items), counts);
}

ItemSetPtr BinaryKavIscFile::ReadNextBAI32ItemSet() {
    CheckType("ReadNextBAI32ItemSet", "OOOWH, SHIT!");
    std::vector<uint32_t> words(mBitmapWords);
    ReadBuf<uint32_t>(words);
    return CreateSetOf<ItemSetType::BAI32>(WordBitmap<>(std::move(words)), ReadCounts());
}

ItemSetPtr BinaryKavIscFile::ReadNextBM128ItemSet() {
    CheckType("ReadNextBM128ItemSet", "OOOWH, SHIT!");
    Bitmap128::Words words;
    ReadBuf<uint32_t>(words);
    return CreateSetOf<ItemSetType::BM128>(Bitmap128(words), ReadCounts());
}

void BinaryKavIscFile::CheckType(std::string_view operation, std::string_view outcry) {
    if (mHeader.dataType != GetPreferredDataType()) throw Error(operation, outcry);
}

BinaryKavIscFile::Counts BinaryKavIscFile::ReadCounts() {
    const auto support = ReadNumber<uint32_t>();
    // Without separate row counts the record has one number, which serves as both.
    return {support, mHeader.hasSeparateRowCounts ? ReadNumber<uint32_t>() : support};
}

template <class Number>
Number BinaryKavIscFile::ReadNumber() {
    Number number;
    ReadBuf<Number>({&number, 1});
    return number;
}

template <class Number>
void BinaryKavIscFile::ReadBuf(std::span<Number> numbers) {
    if (numbers.empty()) return;
    const std::optional<std::string_view> bytes = Reader().NextBytes(numbers.size_bytes());
    if (!bytes) {
        throw OperationFailure("ReadBuf", "Error while reading file",
                               GetFileName() + ": the file ends before its last set");
    }
    std::memcpy(numbers.data(), bytes->data(), numbers.size_bytes());
}

template <ItemSetType T>
ItemSetPtr BinaryKavIscFile::CreateSetOf(ItemStore<T> items, Counts counts) {
    // Translation can change the order of the items, so the packed form is of no use here: they
    // are listed in mItems, and CreateSet translates, checks and builds the set from there.
    if (mTranslator) {
        ListItems(items, mItems);
        return CreateSet(counts.support, counts.numRows);
    }
    // The items ascend, so checking the last covers the rest: of 2, 5 and 9 only 9 is compared. An
    // empty set has no last item.
    if (!items.IsEmpty()) CheckItem(items.Last());
    CheckLength(items.Count());
    auto set = std::make_unique<ItemSetOf<T>>(std::move(items), mAlphabetBound, ItemSetCounts{});
    set->support = counts.support;
    set->numOccs = counts.numRows;
    SetStdLength(*set);
    return set;
}

// --- Writing

void BinaryKavIscFile::WriteHeader(const ItemSetCollection& collection, uint64_t numSets) {
    AdoptHeader(collection, numSets);
    SizeBitmaps(collection.GetDatabase(), "WriteHeader");
    Writer().Print("binkavfis-1.2\n%s dType=%s\n", mHeader.ToLine(),
                   ItemSet::TypeToString(mHeader.dataType));
}

void BinaryKavIscFile::WriteItemSet(const ItemSet& set) {
    // The casts below are unchecked, so the type has to match first.
    if (set.GetType() != mHeader.dataType) {
        throw OperationFailure("WriteItemSet", "Error writing ItemSet",
                               Writer().GetPath() + ": the set is of another datatype");
    }
    switch (mHeader.dataType) {
        case ItemSetType::Uint16: return WriteUint16ItemSet(static_cast<const Uint16ItemSet&>(set));
        case ItemSetType::BAI32: return WriteBAI32ItemSet(static_cast<const BAI32ItemSet&>(set));
        default: return WriteBM128ItemSet(static_cast<const BM128ItemSet&>(set));
    }
}

void BinaryKavIscFile::WriteUint16ItemSet(const Uint16ItemSet& set) {
    // The length field has 16 bits: 70000 would be stored as 4464, and the reader would lose its
    // place in the file.
    if (!std::in_range<uint16_t>(set.GetLength())) {
        throw OperationFailure("WriteItemSet", "Error writing ItemSet",
                               GetFileName() + ": a record holds at most 65535 items");
    }
    WriteNumber(static_cast<uint16_t>(set.GetLength()));
    WriteCounts(set);
    WriteBuf<Item>(set.GetItems().GetData());
}

void BinaryKavIscFile::WriteBAI32ItemSet(const BAI32ItemSet& set) {
    const std::span<const uint32_t> words = set.GetItems().GetData();
    // The reader expects exactly mBitmapWords words, as the record holds no length. With 4 words
    // to a record, a set that holds 2 is filled up with 2 zero words.
    WriteBuf<uint32_t>(words.first(std::min(words.size(), mBitmapWords)));
    for (size_t w = words.size(); w < mBitmapWords; ++w) WriteNumber(uint32_t{0});
    WriteCounts(set);
}

void BinaryKavIscFile::WriteBM128ItemSet(const BM128ItemSet& set) {
    WriteBuf<uint32_t>(set.GetItems().GetWords());
    WriteCounts(set);
}

void BinaryKavIscFile::WriteCounts(const ItemSet& set) {
    WriteNumber(set.support);
    if (mHeader.hasSeparateRowCounts) WriteNumber(set.GetNumOccs());
}

template <class Number>
void BinaryKavIscFile::WriteBuf(std::span<const Number> numbers) {
    Writer().Write({reinterpret_cast<const char*>(numbers.data()), numbers.size_bytes()});
}

void BinaryKavIscFile::SizeBitmaps(const Database* db, std::string_view operation) {
    // Only bai32 records depend on this number, so the other types can do without a database.
    if (db) {
        mBitmapWords = WordBitmap<>::WordsFor(db->GetAlphabetBound());
    } else if (mHeader.dataType == ItemSetType::BAI32) {
        throw OperationFailure(operation, "Word bitmaps need their database.", GetFileName());
    }
}

}  // namespace kav
