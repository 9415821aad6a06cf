/*
 * Keeps a class label for each row in step with the rows that the base class holds. Labels either
 * arrive from outside or are cut out of the rows, and both ways end in `StoreLabels`, which also
 * recounts the rows per class. That count follows the class definition, so the definition has to
 * be in place first. Overrides that move or recode rows let the base class act on the rows and
 * then do the same to the labels.
 */
#include "zaro/db/ClassedDatabase.h"

#include <algorithm>
#include <utility>

namespace kav {

ClassedDatabase::ClassedDatabase(const Database& db, bool extract) : Database(db) {
    if (!extract) return;
    if (const auto* labelled = dynamic_cast<const ClassedDatabase*>(&db)) {
        StoreLabels(labelled->classLabels);
    }
    // Returns at once if labels were copied above; a labelled source that has none yet still gets
    // them extracted here.
    ExtractClassLabels();
}

Item ClassedDatabase::GetClassLabel(uint32_t row) const {
    return classLabels.empty() ? kNoLabel : classLabels[row];
}

void ClassedDatabase::SetClassLabels(std::vector<Item> labels) {
    const auto refusal = [](const std::string& reason) {
        return Failure("ClassedDatabase::SetClasslabels() -- " + reason);
    };
    if (!classLabels.empty()) throw refusal("Cannot reset class info.");
    if (rows.empty()) throw refusal("Set NumRows before setting class labels.");
    if (labels.size() != rows.size()) throw refusal("Every row needs one label.");
    StoreLabels(std::move(labels));
}

void ClassedDatabase::ExtractClassLabels() {
    if (!classLabels.empty()) return;
    DetermineAlphabet();
    std::vector<Item> labels(rows.size(), kNoLabel);
    for (uint32_t row = 0; row < GetNumRows(); ++row) {
        // The loop goes on after a match, so a row loses all its class items and the last one in
        // the definition wins: with classes {7, 9}, row {3, 7, 9} becomes {3} with label 9.
        for (const Item item : classDefinition) {
            if (!rows[row]->IsItemInSet(item)) continue;
            rows[row]->RemoveItemFromSet(item);
            labels[row] = item;
        }
    }
    StoreLabels(std::move(labels));
    CountAlphabet();
    ComputeEssentials();
}

void ClassedDatabase::SwapRows(uint32_t a, uint32_t b) {
    Database::SwapRows(a, b);
    if (!classLabels.empty()) std::swap(classLabels[a], classLabels[b]);
}

void ClassedDatabase::SelectRows(const RowList& sources) {
    Database::SelectRows(sources);
    // `classLabels` still has the old order here, so old row numbers index it correctly: labels
    // {5, 6, 7} with sources {2, 0, 2} become {7, 5, 7}.
    StoreLabels(LabelsOf(sources));
}

void ClassedDatabase::RecodeItems(const std::function<Item(Item)>& recode) {
    std::vector<Item> labels = classLabels;
    for (Item& label : labels) {
        if (label != kNoLabel) label = recode(label);
    }
    Database::RecodeItems(recode);
    // Stored only after the base class has recoded the class definition, because the supports are
    // counted by matching labels against it.
    StoreLabels(std::move(labels));
}

std::unique_ptr<Database> ClassedDatabase::SelectPart(const RowList& numbers) const {
    auto part = std::make_unique<ClassedDatabase>(dataType, CloneRows(numbers), hasBinSizes);
    SetUpPart(*part);
    part->SetClassDefinition(classDefinition);
    part->StoreLabels(LabelsOf(numbers));
    return part;
}

DatabaseList ClassedDatabase::SplitPerClass(Members members) const {
    DatabaseList parts;
    for (const Item label : classDefinition) {
        const RowList chosen = FindRows([&](uint32_t row) {
            // Comparing the two truths serves both modes: `Own` keeps rows whose label matches,
            // `Others` the rest, including rows without a label.
            return (GetClassLabel(row) == label) == (members == Members::Own);
        });
        auto part = std::make_unique<Database>(dataType, CloneRows(chosen), hasBinSizes);
        part->UseAlphabetFrom(*this);
        part->CountAlphabet(true);
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<Item> ClassedDatabase::LabelsOf(const RowList& numbers) const {
    std::vector<Item> labels;
    if (classLabels.empty()) return labels;
    for (const uint32_t row : numbers) labels.push_back(classLabels[row]);
    return labels;
}

void ClassedDatabase::StoreLabels(std::vector<Item> labels) {
    classLabels = std::move(labels);
    classSupports.assign(classDefinition.size(), 0);
    for (const Item label : classLabels) {
        const auto place = std::ranges::find(classDefinition, label);
        // A label outside the definition is kept but counted nowhere: classes {7, 9} with labels
        // {9, kNoLabel, 9} give supports {0, 2}.
        if (place != classDefinition.end()) ++classSupports[place - classDefinition.begin()];
    }
}

}  // namespace kav
