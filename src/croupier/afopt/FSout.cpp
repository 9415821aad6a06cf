/*
 * Writes patterns as text lines behind a header whose totals are known only at the end. The
 * constructor reserves fixed-width lines for them and keeps their offsets, `printSet` appends one
 * line per pattern, and `finished` fills in the reserved lines before it commits the file. Item
 * texts are made once and then copied, as the same items recur in many patterns.
 */
#include "croupier/afopt/FSout.h"

#include <charconv>
#include <cstring>

namespace kav::Afopt {
namespace {

// The largest 32-bit number, 4294967295, has ten digits.
constexpr size_t kMaxDigits = 10;
/// Room for the length, the two counts and their punctuation.
constexpr size_t kLineFrameSize = 4 * kMaxDigits;

char* Put(char* out, uint32_t number, char follower) {
    out = std::to_chars(out, out + kMaxDigits, number).ptr;
    *out = follower;
    return out + 1;
}

}  // namespace

FSout::FSout(const CParameters& parameters)
    : mFile(parameters.resultFileName, "FSout - Dude, where should I leave my patterns?"),
      mMinSupport(parameters.minSupport) {
    mFile.Print("kavfi-1.1\ndbFilename: %s\npatternType: %s\n", parameters.dataFileName,
                parameters.GetPatternTypeStr());
    // Each width is the label plus 20 digits, the most a 64-bit number can have: `numFound: `
    // takes 10, which makes 30. The final texts are all longer than `unfinished`, so they cover
    // it.
    mCountOffset = WritePlaceholder(30);
    mMaxLengthOffset = WritePlaceholder(34);
    mMinSupportOffset = WritePlaceholder(32);
}

uint64_t FSout::WritePlaceholder(size_t width) {
    const uint64_t offset = mFile.Tell();
    mFile.Print("%-*s\n", width, "unfinished");
    return offset;
}

void FSout::printParameters() { mFile.Print("hasSepNumRows: %d\n", hasSepNumRows ? 1 : 0); }

void FSout::PrepareItemTexts(Item largest) {
    while (mItemTexts.size() <= largest) {
        // The size is the number of the next item, so it must be read before the entry is added.
        // Item 12 becomes `12 ` with length 3.
        const std::string digits = std::to_string(mItemTexts.size()) + ' ';
        ItemText& text = mItemTexts.emplace_back();
        text.length = digits.copy(text.characters.data(), text.characters.size());
    }
}

// Items 3 and 17 with support 5 in 4 rows give `2: 3 17 (5,4)`, or `2: 3 17 (5)` without separate
// row counts. Apart from the items, a line needs at most 36 characters, which the frame size
// covers.
void FSout::printSet(std::span<const Item> items, Counts counts) {
    const size_t room = kLineFrameSize + items.size() * sizeof(ItemText);
    if (mLine.size() < room) mLine.resize(room);

    char* out = Put(mLine.data(), items.size(), ':');
    *out++ = ' ';
    for (const Item item : items) {
        if (item >= mItemTexts.size()) PrepareItemTexts(item);
        const ItemText text = mItemTexts[item];
        // Copies the padding too, but `out` moves on only by the real length, so the next write
        // covers it. The room of one whole `ItemText` per item keeps the last copy inside the
        // line.
        std::memcpy(out, &text, sizeof text);
        out += text.length;
    }
    *out++ = '(';
    out = Put(out, counts.support, hasSepNumRows ? ',' : ')');
    if (hasSepNumRows) out = Put(out, counts.rows, ')');
    *out++ = '\n';
    mFile.Write({mLine.data(), out});
}

void FSout::finished(const RunSummary& summary) {
    if (!isOpen()) return;
    mFile.Overwrite(mCountOffset, Format("numFound: %lu", summary.gntotal_patterns));
    mFile.Overwrite(mMaxLengthOffset, Format("maxSetLength: %u", summary.GetMaxPatternLength()));
    mFile.Overwrite(mMinSupportOffset, Format("minSupport: %u", mMinSupport));
    mFile.Commit();
    Output::finished(summary);
}

}  // namespace kav::Afopt
