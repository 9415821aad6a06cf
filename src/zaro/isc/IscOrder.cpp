/*
 * Turns a set into a three-number key that ascends in the chosen order, settles equal keys, and
 * translates orders to and from their codes. The comparators handed out by GetCompareFunction
 * compare the keys from SortKeyOf first and call CompareBeyondKey only when those are equal. A key
 * may therefore leave a tie open, but it must not contradict the full order. The code tables serve
 * file headers, settings and collection names alike.
 */
#include "zaro/isc/IscOrder.h"

#include <algorithm>
#include <bit>

#include "qtils/Word.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {
namespace {

using enum IscOrderType;

// Unsorted, the two lexicographic orders, CandidateIdAsc and UsageDescLengthDesc have no code
// here, so IscOrderTypeToString writes them as "u" and they read back as Unspecified.
constexpr Word<IscOrderType> kOrderCodes[] = {
    {"u", Unspecified},
    {"d", SupportDescLengthDesc},
    {"a", SupportDescLengthAsc},
    {"al", AreaDescLengthDesc},
    {"as", AreaDescSupportDesc},
    {"aq", AreaDescSquareDesc},
    {"r", Random},
    {"z", LengthAscSupportDesc},
    {"x", LengthDescSupportDesc},
    {"q", LengthAscSupportAsc},
    {"v", StdLengthAsc},
    {"vr", StdLengthDesc},
};

constexpr Word<IscOrderType> kOrderDescriptions[] = {
    {"support and descending on length", SupportDescLengthDesc},
    {"support and descending on length (unspecified order)", Unspecified},
    {"support and ascending on length", SupportDescLengthAsc},
    {"area and descending on length", AreaDescLengthDesc},
    {"area and descending on support", AreaDescSupportDesc},
    {"area and descending on squareness", AreaDescSquareDesc},
    {"length ascending and support descending", LengthAscSupportDesc},
    {"length and support descending", LengthDescSupportDesc},
    {"length and support ascending", LengthAscSupportAsc},
    {"vage vossel-sortering", StdLengthAsc},
    {"vage vossel-sortering in reverse", StdLengthDesc},
};

// The first number fills the upper half and so decides before the second: Pack(1, 2) is
// 0x0000000100000002. Widening comes before the shift, which would otherwise push a 32-bit number
// out.
uint64_t Pack(uint32_t first, uint32_t second) { return uint64_t{first} << 32 | second; }

/// A number that ascends with the real one.
uint64_t Rank(double number) {
    // The bits of non-negative doubles ascend with the number, those of negative ones descend.
    // Complementing the negatives and setting the top bit of the others puts both in one sequence:
    // -2.0 starts with 0x3FFF, -1.0 with 0x400F, 1.0 with 0xBFF0. Both zeros get the same rank.
    constexpr uint64_t kSign = uint64_t{1} << 63;
    return number < 0 ? ~std::bit_cast<uint64_t>(number) : std::bit_cast<uint64_t>(number) | kSign;
}

/// Two numbers that never descend in lexicographic order: a whole 128-bit bitmap, or else the
/// first eight items.
std::array<uint64_t, 2> LexicographicKey(const ItemSet& set) {
    return VisitType(set.GetType(), [&]<ItemSetType T>(TypeTag<T>) {
        std::array<uint64_t, 2> key{};
        if constexpr (T == ItemSetType::BM128) {
            const Bitmap128::Words words = ItemsOf<T>(set).GetWords();
            // Complemented, so that of two bitmaps the one with a 1 at the highest differing bit
            // goes first.
            key = {~Pack(words[0], words[1]), ~Pack(words[2], words[3])};
        } else {
            size_t place = 0;
            ItemsOf<T>(set).ForEach([&](Item item) {
                // Four items of 16 bits go into each number, the first one highest: items 3 and 5
                // give 3 << 48 | 5 << 32. An item above 65535 would spill into its neighbour.
                // Unfilled places stay 0, so a set whose items begin a longer one never ranks
                // after it.
                if (place < 8) key[place / 4] |= uint64_t{item} << (48 - place % 4 * 16);
                ++place;
            });
        }
        return key;
    });
}

}  // namespace

// Numbers not listed in a case are 0 and do not affect the comparison. With support 100 and length
// 5, the area is 500 and the oblongness 95; the smaller the oblongness, the earlier the set among
// equal areas.
SortKey SortKeyOf(IscOrderType order, const ItemSet& set) {
    const uint32_t support = set.support;
    const uint32_t length = set.GetLength();
    const uint64_t area = uint64_t{support} * length;
    const uint32_t oblongness = std::max(length, support) - std::min(length, support);
    const auto [lex0, lex1] = LexicographicKey(set);

    // The complement of a number descends.
    switch (order) {
        case SupportDescLengthAsc: return {Pack(~support, length)};
        case AreaDescLengthDesc: return {~area, ~length};
        case AreaDescSupportDesc: return {~area, ~support};
        case AreaDescSquareDesc: return {~area, oblongness};
        case LengthAscSupportDesc: return {Pack(length, ~support), lex0, lex1};
        case LengthDescSupportDesc: return {Pack(~length, ~support), lex0, lex1};
        case LengthAscSupportAsc: return {Pack(length, support), lex0, lex1};
        // Only one number is left for the items here, so ties are left to CompareBeyondKey sooner
        // than in the length orders.
        case StdLengthAsc: return {Rank(set.stdLength), Pack(~length, ~support), lex0};
        case StdLengthDesc: return {~Rank(set.stdLength), Pack(~length, ~support), lex0};
        case LexAsc: return {lex0, lex1};
        case LexDesc: return {~lex0, ~lex1};
        case CandidateIdAsc: return {set.candidateId, lex0, lex1};
        case UsageDescLengthDesc: return {Pack(~set.usageCount, ~length), lex0, lex1};
        default: return {Pack(~support, ~length), lex0, lex1};
    }
}

// The first four orders have all they compare in the key, so equal keys are a real tie. The others
// may share a key and still differ, as two lists do that part only at their ninth item, and need
// the whole sets compared.
int CompareBeyondKey(IscOrderType order, const ItemSet& a, const ItemSet& b) {
    switch (order) {
        case SupportDescLengthAsc:
        case AreaDescLengthDesc:
        case AreaDescSupportDesc:
        case AreaDescSquareDesc: return 0;
        case LexDesc: return b.CmpLexicographically(a);
        default: return a.CmpLexicographically(b);
    }
}

// The callback runs exactly once on each path; an unsorted order or an empty collection just goes
// without messages, though Random is announced even for no sets.
void AnnounceSorting(IscOrderType order, uint64_t numSets, const std::function<void()>& sort) {
    if (order == Random) {
        PrintAbove(1, " * Randomizing order:\tin progress...");
        sort();
        // The carriage return goes back over the progress line, and the trailing blanks wipe out
        // the rest of its longer text.
        PrintAbove(1, "\r * Randomizing order:\tdone           \n");
    } else if (order != Unsorted && numSets > 0) {
        PrintAbove(1, " * Sorting sets:\tin progress...");
        sort();
        PrintAbove(1, "\r * Sorting sets:\tsorted on %s\n", TextOf(kOrderDescriptions, order));
    } else {
        sort();
    }
}

// Lenient, unlike the two below: an unknown code in a file header becomes Unspecified without a
// failure.
IscOrderType ItemSetCollection::StringToIscOrderType(std::string_view code) {
    return FindWord(kOrderCodes, code).value_or(Unspecified);
}

IscOrderType ItemSetCollection::RequireIscOrderType(std::string_view code, std::string_view key,
                                                    std::string unknown) {
    if (code.empty()) return Unspecified;
    return RequireWord(kOrderCodes, code, key, std::move(unknown));
}

// An empty code passes as Unspecified; an unknown one fails with the collection name and the list
// of codes.
IscOrderType ItemSetCollection::RequireIscOrderOfName(std::string_view code, std::string_view name,
                                                      std::string_view setting) {
    if (code.empty()) return Unspecified;
    if (const std::optional<IscOrderType> order = FindWord(kOrderCodes, code)) return *order;
    throw Failure(Format("Unknown order in the collection name %s: %s", name, code),
                  Format("%s; allowed order codes: %s", setting, JoinWords(kOrderCodes)));
}

std::string ItemSetCollection::IscOrderTypeToString(IscOrderType order) {
    return std::string(TextOf(kOrderCodes, order, "u"));
}

// Never null: Unsorted, Unspecified and Random get the comparator of "d". A new order needs a case
// both here and in SortKeyOf, or it silently sorts as "d".
ItemSetComparator ItemSetCollection::GetCompareFunction(IscOrderType order) {
    switch (order) {
        case SupportDescLengthAsc: return CompareFreqDescLengthAsc;
        case AreaDescLengthDesc: return CompareAreaDescLengthDesc;
        case AreaDescSupportDesc: return CompareAreaDescSupportDesc;
        case AreaDescSquareDesc: return CompareAreaDescSquareDesc;
        case LengthAscSupportDesc: return CompareLenAscFreqDesc;
        case LengthDescSupportDesc: return CompareLenDescFreqDesc;
        case LengthAscSupportAsc: return CompareLenAscFreqAsc;
        case StdLengthAsc: return CompareStdSzDescLenDescFreqDesc;
        case StdLengthDesc: return CompareStdSzAscLenDescFreqDesc;
        case LexAsc: return CompareLexAsc;
        case LexDesc: return CompareLexDesc;
        case CandidateIdAsc: return CompareIdAscLexAsc;
        case UsageDescLengthDesc: return CompareUsageDescLengthDesc;
        default: return CompareFreqDescLengthDesc;
    }
}

}  // namespace kav
