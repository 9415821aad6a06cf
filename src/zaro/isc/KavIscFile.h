#pragma once

#include "zaro/isc/TextIscFile.h"

namespace kav {

/// The text collection file, ".isc". It writes "kavfis-1.3" and also reads version 1.2.
class KavIscFile final : public TextIscFile {
public:
    KavIscFile() : TextIscFile(kEndOfFile) {}

    IscFileType GetType() const override { return IscFileType::Text; }

    void ReadFileHeader() override;
    void WriteHeader(const ItemSetCollection& collection, uint64_t numSets) override;
    void WriteItemSet(const ItemSet& set) override;

private:
    IscHeader ReadOldHeaderLine();
    IscHeader ReadHeaderLine();
    void WriteNumber(uint32_t number, std::string_view after);
};

}  // namespace kav
