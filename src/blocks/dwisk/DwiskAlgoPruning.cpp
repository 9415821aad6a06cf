// The three ways to prune. A deletion that leaves the total size as it was is kept.

#include "blocks/dwisk/DwiskAlgo.h"

namespace kav {

// Takes sets out of the code table, in two variants only where the total size does not grow. A
// tested deletion follows a fixed order: delete, cover the database again, compare sizes, then
// commit or roll back before the next set is tried. The sanitizing variant deletes its whole list
// without a test.
void DwiskAlgo::PrunePreAccept(CodeTable& table, const ItemSet& candidate) {
    for (const ItemSetPtr& element : table.GetPrePruneList()) {
        if (element.get() == &candidate) continue;
        CoverStats& without = table.GetPruneStats();
        // The trial cover works on a copy of the current figures, so the size with the element is
        // still there to compare against.
        without = table.GetCurStats();
        table.Del(*element, Deletion::Recorded);
        table.CoverDB(without);
        if (IsSmaller(table.GetCurStats().size, without.size)) {
            table.RollbackLastDel();
        } else {
            table.CommitLastDel(/*updateLog=*/true);
        }
    }
}

ItemSetList DwiskAlgo::PrunePostAccept(CodeTable& table) {
    ItemSetList removed;
    ItemSetList list = table.GetPostPruneList();
    // Every deletion may make the list longer.
    for (size_t position = 0; position < list.size(); ++position) {
        ItemSetPtr element = list[position];
        // A set of usage 0 takes no part in the cover, so it goes without a new one.
        if (table.GetUsageCount(*element) == 0) {
            table.Del(*element, Deletion::Immediate);
        } else {
            table.Del(*element, Deletion::Pending);
            table.CoverDB(table.GetCurStats());
            if (HasGrown(table)) {
                table.RollbackLastDel();
                continue;
            }
            table.CommitLastDel(/*updateLog=*/true);
            table.UpdatePostPruneList(list, position);
        }
        removed.push_back(std::move(element));
    }
    return removed;
}

void DwiskAlgo::PruneSanitize(CodeTable& table) {
    for (const ItemSetPtr& element : table.GetSanitizePruneList()) {
        table.Del(*element, Deletion::Immediate);
    }
}

void DwiskAlgo::SanitizeIfAsked() {
    if (mPruneStrategy == PruneStrategy::Sanitize) PruneSanitize(*mCT);
}

}  // namespace kav
