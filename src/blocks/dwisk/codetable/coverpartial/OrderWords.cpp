/*
 * Translates between the name of an ordered table and its cover options. Reading strips the base
 * name and then takes one word after another from the front, noting what was set so that a
 * repetition fails. One table of orders serves reading, writing and the list of allowed words in
 * failures, so an order added there is known to all three.
 */
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"

#include <algorithm>
#include <optional>

#include "qtils/Failure.h"
#include "qtils/Format.h"
#include "qtils/RandomUtils.h"

namespace kav {
namespace {

struct OrderName {
    CoverOrder order;
    std::string_view word;
    std::string_view letters;
};

// A word that another begins with comes after it, so that the first that ends at a "-" counts.
constexpr OrderName kOrders[] = {
    {CoverOrder::Random, "random", "r"}, {CoverOrder::LengthInverse, "length-inv", "li"},
    {CoverOrder::Length, "length", "l"}, {CoverOrder::AreaInverse, "area-inv", "ai"},
    {CoverOrder::Area, "area", "a"},     {CoverOrder::StackInverse, "stack-inv", "si"},
    {CoverOrder::Stack, "stack", "s"},
};

// The result of the search is dereferenced unchecked, so each `CoverOrder` that is passed in needs
// an entry in `kOrders`.
const OrderName& NameOf(CoverOrder order) {
    return *std::ranges::find(kOrders, order, &OrderName::order);
}

/// Reads the words of one name, and fails on what they do not allow.
class OptionReader {
public:
    OptionReader(std::string_view name, std::string_view base, bool takesItemCount)
        : mName(name), mBase(base), mTakesItemCount(takesItemCount) {}

    CoverOptions Read() {
        // "coverpartial-orderly-length-ov" leaves "-length-ov". A name that lacks the base is read
        // from its start, so it has to be empty or begin with a "-" itself.
        std::string_view rest = mName.starts_with(mBase) ? mName.substr(mBase.size()) : mName;
        while (!rest.empty()) {
            // Catches letters stuck to the base name: "coverpartial-orderlyx-ov" fails on "x".
            if (rest.front() != '-') throw Unknown(rest.substr(0, rest.find('-')));
            rest.remove_prefix(1);
            // The word goes without the "-" behind it, which the next round then checks. From
            // "length-inv-ov" ten characters go and "-ov" is left.
            rest.remove_prefix(TakeWord(rest));
        }
        // Comes after the loop, so that a name that fails on a later word does not touch the
        // random generator.
        if (mOptions.order == CoverOrder::Random) RandomUtils::Init();
        return mOptions;
    }

private:
    // "lengthy" is not "length", but "length-inv" does count as "length" followed by another word.
    // That is why the order of `kOrders` matters.
    static bool EndsAt(std::string_view rest, std::string_view word) {
        return rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == '-');
    }

    /// The length of the word at the start of `rest`.
    size_t TakeWord(std::string_view rest) {
        for (const OrderName& order : kOrders) {
            if (!EndsAt(rest, order.word)) continue;
            // `mOrder` tells an order that was named from the default one, so "-stack-area" is
            // refused although the stack order is what the options start with.
            if (mOrder) throw Twice(Format("two cover orders, %s and %s", *mOrder, order.word));
            mOrder = order.word;
            mOptions.order = order.order;
            return order.word.size();
        }
        // The 2 is the length of "ov" and of "ic"; a longer option word would need its own number.
        if (TakeOption(rest, kOverlapOption, mOptions.overlap)) return 2;
        // Where the table takes no item counts, "ic" falls through and is reported as an unknown
        // word.
        if (mTakesItemCount && TakeOption(rest, kItemCountOption, mOptions.itemCount)) return 2;
        throw Unknown(rest.substr(0, rest.find('-')));
    }

    bool TakeOption(std::string_view rest, std::string_view option, bool& isSet) const {
        // The constants carry their "-", which has already been removed from `rest`.
        if (!EndsAt(rest, option.substr(1))) return false;
        if (isSet) throw Twice(Format("%s twice", option));
        isSet = true;
        return true;
    }

    Failure Unknown(std::string_view word) const {
        return Failure(Format("Unknown word in the code table name %s: '%s'", mName, word),
                       Allowed());
    }

    Failure Twice(const std::string& what) const {
        return Failure(Format("The code table name %s has %s.", mName, what), Allowed());
    }

    /// "code table = NAME; allowed after BASE: -random, ..., -ov".
    std::string Allowed() const {
        std::string text = Format("code table = %s; allowed after %s:", mName, mBase);
        for (const OrderName& order : kOrders) text += Format(" -%s,", order.word);
        text += Format(" %s", kOverlapOption);
        if (mTakesItemCount) text += Format(", %s", kItemCountOption);
        return text + ", each at most once and one order";
    }

    std::string_view mName;
    std::string_view mBase;
    bool mTakesItemCount;
    CoverOptions mOptions;
    std::optional<std::string_view> mOrder;
};

}  // namespace

CoverOptions ReadCoverOptions(std::string_view name, std::string_view base, bool takesItemCount) {
    return OptionReader(name, base, takesItemCount).Read();
}

std::string OrderWord(CoverOrder order) { return std::string(NameOf(order).word); }

std::string ShortNameOf(std::string_view prefix, CoverOrder order, bool overlap) {
    return Format("%s%s%s", prefix, NameOf(order).letters, overlap ? kOverlapOption : "");
}

}  // namespace kav
