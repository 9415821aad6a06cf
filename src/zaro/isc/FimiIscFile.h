#pragma once

#include "zaro/isc/TextIscFile.h"

namespace kav {

class HeaderFields;

/// Reads a miner's pattern file: "kavfi-1.1", "kavfi-1.0", or records without header and lengths.
class FimiIscFile final : public TextIscFile {
public:
    FimiIscFile() : TextIscFile("ReadNextItemSet - Error reading from file") {}

    IscFileType GetType() const override { return IscFileType::Fimi; }

    void ReadFileHeader() override;

    // Writing is refused.
    void WriteLoadedItemSetCollection(ItemSetCollection&, const std::string& name) override;
    void WriteHeader(const ItemSetCollection&, uint64_t) override;
    void WriteItemSet(const ItemSet&) override;
    void WriteLoadedItemSets(const ItemSetCollection&) override;

private:
    std::string_view ReadHeaderLine();
    HeaderFields Fields();
    std::string ReadField();
    void ReadFields();
    uint64_t CountRecords();
    void PrintSummary() const;
};

}  // namespace kav
