#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"

#include <algorithm>

#include "qtils/Format.h"
#include "qtils/RandomUtils.h"

namespace kav {
namespace {

struct OrderName {
    CoverOrder order;
    std::string_view word;
    std::string_view letters;
};

// The first match counts, so a word comes before the words that it begins with.
constexpr OrderName kOrders[] = {
    {CoverOrder::Random, "random", "r"}, {CoverOrder::LengthInverse, "length-inv", "li"},
    {CoverOrder::Length, "length", "l"}, {CoverOrder::AreaInverse, "area-inv", "ai"},
    {CoverOrder::Area, "area", "a"},     {CoverOrder::StackInverse, "stack-inv", "si"},
    {CoverOrder::Stack, "stack", "s"},
};

template <class Predicate>
CoverOrder FirstOrder(Predicate matches) {
    const auto found = std::ranges::find_if(kOrders, matches, &OrderName::word);
    if (found == std::end(kOrders)) return CoverOrder::Stack;
    if (found->order == CoverOrder::Random) RandomUtils::Init();
    return found->order;
}

const OrderName& NameOf(CoverOrder order) {
    return *std::ranges::find(kOrders, order, &OrderName::order);
}

}  // namespace

CoverOrder OrderAt(std::string_view name, size_t index) {
    name.remove_prefix(std::min(index, name.size()));
    return FirstOrder([&](std::string_view word) { return name.starts_with(word); });
}

CoverOrder OrderAmong(std::string_view options) {
    return FirstOrder(
        [&](std::string_view word) { return options.find(Format("-%s", word)) != options.npos; });
}

std::string OrderWord(CoverOrder order) { return std::string(NameOf(order).word); }

std::string ShortNameOf(std::string_view prefix, CoverOrder order, bool overlap) {
    return Format("%s%s%s", prefix, NameOf(order).letters, overlap ? kOverlapOption : "");
}

}  // namespace kav
