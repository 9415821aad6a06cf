#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qtils/Config.h"
#include "qtils/Format.h"
#include "qtils/StringUtils.h"

namespace kav {

/// The texts or numbers of a setting that separates them by commas. None may be empty.
template <class Entry>
std::vector<Entry> ReadList(const Config& config, std::string_view key,
                            const std::string& fallback = {}) {
    const auto list = config.Read<std::string>(key, fallback);
    std::vector<Entry> entries;
    for (const std::string& text : StringUtils::Tokenize(list, ",", StringUtils::kWhitespace)) {
        if (text.empty()) {
            throw Failure(Format("Setting '%s' must be a list without empty entries, but is '%s'.",
                                 key, list));
        }
        entries.push_back(Config::String_as_T<Entry>(text, key));
    }
    return entries;
}

}  // namespace kav
