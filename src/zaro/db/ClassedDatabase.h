#pragma once

#include <vector>

#include "zaro/db/Database.h"

namespace kav {

/// A database with a class label per row, which stays with its row through every removal, shuffle
/// and binning. It gets its labels once. Clones and parts are plain databases, except those of
/// `SplitOnItemSet`.
class ClassedDatabase : public Database {
public:
    using Database::Database;
    ClassedDatabase() = default;
    /// A deep copy without labels. With `extract` it has the labels that `db` has, or else those
    /// of `ExtractClassLabels`.
    ClassedDatabase(const Database& db, bool extract);

    DatabaseType GetType() const override { return DatabaseType::Classed; }

    Item GetClassLabel(uint32_t row) const override;
    /// Empty as long as there are none.
    const std::vector<Item>& GetClassLabels() const { return classLabels; }
    /// Per class of the definition, the number of rows with that label.
    const std::vector<uint32_t>& GetClassSupports() const { return classSupports; }

    /// One label per row. The class definition comes first.
    void SetClassLabels(std::vector<Item> labels);
    /// Takes the class items out of the rows and makes them labels; a row without one gets
    /// `kNoLabel`. The standard lengths stay those of the whole rows.
    void ExtractClassLabels();

    /// Per class of the definition a plain database of the rows with that label, or of the others.
    DatabaseList SplitOnClassLabels() const { return SplitPerClass(Members::Own); }
    DatabaseList SplitOnClassLabelsComplement() const { return SplitPerClass(Members::Others); }

    void SwapRows(uint32_t a, uint32_t b) override;

protected:
    void SelectRows(const RowList& sources) override;
    void RecodeItems(const std::function<Item(Item)>& recode) override;
    std::unique_ptr<Database> SelectPart(const RowList& numbers) const override;

private:
    enum class Members { Own, Others };

    DatabaseList SplitPerClass(Members members) const;
    std::vector<Item> LabelsOf(const RowList& numbers) const;
    void StoreLabels(std::vector<Item> labels);

    std::vector<Item> classLabels;
    std::vector<uint32_t> classSupports;
};

}  // namespace kav
