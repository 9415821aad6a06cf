#pragma once

#include "zaro/isc/IscFile.h"

namespace kav {

/// The records that text collections and pattern files have in common, one set to a line:
/// "3: 3 8 12 (40)", or "3: 3 8 12 (40,35)" with the row count. A line that begins with a blank or
/// "(" is no record.
class TextIscFile : public IscFile {
public:
    ItemSetPtr ReadNextItemSet() override;

protected:
    /// `endFailure` is the text for a file that ends before its last record.
    explicit TextIscFile(std::string_view endFailure) : mEndFailure(endFailure) {}

    static bool IsComment(std::string_view line) {
        return line.starts_with(' ') || line.starts_with('(');
    }

    bool mRecordsHaveLength = true;

private:
    bool HasMoreRecords() override;
    std::string_view ReadRecordLine();

    std::string_view mEndFailure;
};

}  // namespace kav
