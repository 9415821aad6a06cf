/*
 * Keeps a sequence of item sets that is read through one cursor, whether the sets lie in `mLoaded`
 * or still in the file. `GetNextItemSet` serves the loaded sets first, refills them by batch if a
 * batch size is set, and otherwise reads single sets from the file. `mNumReadFromFile` follows the
 * file's position, and `NoteRead` has the file's end checked once that count reaches the header's
 * number of sets. `mKeepsLoaded` settles ownership: while it is false a set is moved out and
 * `Rewind` goes back to the file, while it is true the sets stay and copies leave. Methods that
 * change loaded sets go through `EditLoaded`, which restarts the cursor and may set that flag.
 */
#include "zaro/isc/ItemSetCollection.h"

#include <algorithm>
#include <limits>

#include "qtils/StringUtils.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

constexpr uint64_t kTooManyToLoad = std::numeric_limits<uint32_t>::max();

}  // namespace

ItemSetCollection::ItemSetCollection(const Database* db, ItemSetType type) : mDatabase(db) {
    mHeader.dataType = type == ItemSetType::None && db ? db->GetDataType() : type;
}

// `mDatabase` is declared before `mFile`, so the database is taken from `file` before the pointer
// is moved away. `NoteRead(0)` matters for a collection of zero sets: its count is complete at
// once, so its end is checked here.
ItemSetCollection::ItemSetCollection(IscHeader header, IscFile::Ptr file)
    : mDatabase(file->GetDatabase()), mHeader(std::move(header)), mFile(std::move(file)) {
    NoteRead(0);
}

// The clone has no file to go back to, so it keeps its sets. A kept collection copies every slot
// and its cursor stays valid; otherwise the sets before the cursor are left out, and the clone
// starts at 0.
ItemSetCollection::Ptr ItemSetCollection::Clone() const {
    auto clone = std::make_unique<ItemSetCollection>(mDatabase);
    clone->mHeader = mHeader;
    for (const ItemSetPtr& set : GetHeldItemSets()) clone->mLoaded.push_back(set->Clone());
    clone->mKeepsLoaded = true;
    clone->mCursor = mKeepsLoaded ? mCursor : 0;
    return clone;
}

// Splits "chess-all-1200d" into "chess", "all" and "1200d". In the last part the letters begin at
// 4, so the code is "d" and the settings are "1200". At most two trailing letters count as the
// code; further letters before them stay in the settings.
IscTag ItemSetCollection::ParseTag(const std::string& tag) {
    const std::vector<std::string> parts = StringUtils::Tokenize(IscFile::TagOfName(tag), "-");
    if (parts.size() < 3 || parts[2].empty()) {
        throw OperationFailure("ParseTag", "Not an ItemSetCollection tag: " + tag);
    }
    constexpr size_t kLongestCode = 2;
    const std::string& rest = parts[2];
    // If the part is nothing but lowercase letters, the search gives `npos`, and adding 1 wraps it
    // to 0. If it ends in no letter, this is its full length and the code comes out empty.
    const size_t lettersAt = rest.find_last_not_of("abcdefghijklmnopqrstuvwxyz") + 1;
    const size_t codeAt = rest.size() - std::min(rest.size() - lettersAt, kLongestCode);
    const std::string code = rest.substr(codeAt);
    return {parts[0], parts[1], rest.substr(0, codeAt), StringToIscOrderType(code), code};
}

std::string ItemSetCollection::GetTag() const {
    return Format("%s-%s-%s%s", mHeader.dbName, mHeader.patternType,
                  mHeader.minSupport ? std::to_string(*mHeader.minSupport) : "?",
                  IscOrderTypeToString(mHeader.order));
}

size_t ItemSetCollection::GetAlphabetSize() const {
    return mDatabase ? mDatabase->GetAlphabetSize() : 0;
}

// Looks at the held sets alone, so for a partly loaded collection the result covers just that
// part. With no held sets the support stays unknown.
void ItemSetCollection::DetermineMinSupport() {
    mHeader.minSupport.reset();
    for (const ItemSetPtr& set : GetHeldItemSets()) {
        mHeader.minSupport = std::min(mHeader.minSupport.value_or(set->support), set->support);
    }
}

void ItemSetCollection::DetermineMaxSetLength() {
    mHeader.maxSetLength.reset();
    for (const ItemSetPtr& set : GetHeldItemSets()) {
        mHeader.maxSetLength = std::max(GetMaxSetLength(), set->GetLength());
    }
}

// --- Handing out sets

ItemSetPtr ItemSetCollection::GetNextItemSet() {
    // Refills once the batch is used up. With 25 sets and a batch size of 10, the loads are 10, 10
    // and 5.
    if (mBatchSize != 0 && mCursor == mLoaded.size() && mNumReadFromFile < GetNumItemSets()) {
        LoadItemSets(std::min<uint64_t>(mBatchSize, GetNumItemSets() - mNumReadFromFile));
    }
    if (mCursor < mLoaded.size()) {
        PrefetchAhead(mLoaded, mCursor);
        ItemSetPtr& set = mLoaded[mCursor++];
        // A moved set leaves a null slot behind the cursor, which `GetHeldItemSets` skips and
        // `EditLoaded` erases.
        return mKeepsLoaded ? set->Clone() : std::move(set);
    }
    // Kept sets end here even if there is a file, since they stand in place of its contents.
    if (!mFile || mKeepsLoaded) return nullptr;
    ItemSetPtr set = mFile->ReadNextItemSet();
    NoteRead(1);
    return set;
}

void ItemSetCollection::NoteRead(uint64_t numSets) {
    mNumReadFromFile += numSets;
    if (mNumReadFromFile == GetNumItemSets()) mFile->CheckEnd();
}

// Kept sets need just the cursor reset. Otherwise slots may have been emptied, so the list is
// dropped and the file is read anew.
void ItemSetCollection::Rewind() {
    mCursor = 0;
    if (mKeepsLoaded) return;
    mLoaded = ItemSetList();
    mNumReadFromFile = 0;
    if (mFile) mFile->RewindFile();
}

bool ItemSetCollection::ScanPastCandidate(uint64_t) {
    throw OperationFailure("ScanPastCandidate", "Not implemented anymore");
}

// --- The sets in memory

void ItemSetCollection::LoadItemSets(uint64_t count) {
    if (!mFile) {
        throw OperationFailure("LoadItemSets", "Cant read ItemSetCollection from nowhere...");
    }
    if (mCursor < mLoaded.size()) {
        throw OperationFailure(
            "LoadItemSets",
            "First clean up the in-memory ItemSets before reading more via LoadItemSets");
    }
    if (count >= kTooManyToLoad) {
        throw OperationFailure("LoadItemSets", "Cannot load more than 4 billion sets at a time",
                               mFile->GetFileName());
    }
    // This also clears `mKeepsLoaded`, so the sets read next are moved out rather than copied. The
    // file's position and `mNumReadFromFile` stay, so loading goes on where the last read stopped.
    ClearLoadedItemSets();
    mFile->ReadItemSets(count, mLoaded);
    NoteRead(count);
}

void ItemSetCollection::LoadAll() {
    if (mLoaded.size() == GetNumItemSets()) return;
    Rewind();
    LoadItemSets(GetNumItemSets());
}

// Emptied slots count as loaded, so a used-up batch must be cleared first. The sets are then kept,
// because a file could not bring them back.
void ItemSetCollection::SetLoadedItemSets(ItemSetList sets) {
    if (!mLoaded.empty()) {
        throw OperationFailure("SetLoadedItemSets", "Eerst je zooi opruimen, gozert.");
    }
    if (sets.size() >= kTooManyToLoad) {
        throw OperationFailure("SetLoadedItemSets",
                               "Currently cannot handle more than 4 billion loaded item sets");
    }
    mLoaded = std::move(sets);
    mKeepsLoaded = true;
}

void ItemSetCollection::ClearLoadedItemSets() {
    mLoaded = ItemSetList();
    mCursor = 0;
    mKeepsLoaded = false;
}

// Walks both lists once. From A, B, C, D with B, D given, A and C remain and the number of sets
// drops by 2. A given set that is not found stops the matching there, so those after it are not
// removed either. Each given set removes at most one of several equal ones.
void ItemSetCollection::RemoveOrderedSubset(std::span<const ItemSetPtr> sets) {
    ItemSetList kept;
    size_t numRemoved = 0;
    for (ItemSetPtr& set : EditLoaded()) {
        if (numRemoved < sets.size() && set->Equals(*sets[numRemoved])) {
            ++numRemoved;
        } else {
            kept.push_back(std::move(set));
        }
    }
    mLoaded = std::move(kept);
    mHeader.numSets -= numRemoved;
}

void ItemSetCollection::SortWithinItemSets() {
    for (const ItemSetPtr& set : GetHeldItemSets()) set->Sort();
}

void ItemSetCollection::TranslateForward(const ItemTranslator& translator) {
    for (const ItemSetPtr& set : EditLoaded()) set->TranslateForward(translator);
}

void ItemSetCollection::TranslateBackward(const ItemTranslator& translator) {
    for (const ItemSetPtr& set : EditLoaded()) set->TranslateBackward(translator);
}

ItemSetList& ItemSetCollection::EditLoaded() {
    if (!mKeepsLoaded) std::erase(mLoaded, nullptr);
    mCursor = 0;
    // A full count means that no set has been taken. Keeping the sets from here on stops `Rewind`
    // from dropping the edits in favour of the file's contents.
    if (!mLoaded.empty() && mLoaded.size() == GetNumItemSets()) mKeepsLoaded = true;
    return mLoaded;
}

}  // namespace kav
