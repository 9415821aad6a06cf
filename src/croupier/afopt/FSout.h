#pragma once

#include <array>
#include <vector>

#include "croupier/afopt/CParameters.h"
#include "croupier/afopt/Output.h"
#include "qtils/FileWriter.h"

namespace kav::Afopt {

/// Writes the patterns to a "kavfi-1.1" pattern file, which appears when the run has finished.
class FSout final : public Output {
public:
    explicit FSout(const CParameters& parameters);

    bool isOpen() const override { return !isFinished(); }
    void printParameters() override;
    void printSet(std::span<const Item> items, Counts counts) override;
    void finished(const RunSummary& summary) override;

private:
    /// An item's digits and a blank, padded so that it is copied in one move.
    struct ItemText {
        std::array<char, 7> characters;
        uint8_t length;
    };

    uint64_t WritePlaceholder(size_t width);
    void PrepareItemTexts(Item largest);

    FileWriter mFile;
    uint32_t mMinSupport;
    // The places of the header lines that are filled in at the end.
    uint64_t mCountOffset = 0;
    uint64_t mMaxLengthOffset = 0;
    uint64_t mMinSupportOffset = 0;

    std::vector<ItemText> mItemTexts;
    std::vector<char> mLine;
};

}  // namespace kav::Afopt
