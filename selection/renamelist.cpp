// SPDX-License-Identifier: MIT
#include "renamelist.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "displayname.h"
#include "naming.h"
#include "renamerun.h"

namespace korvan {

namespace {

// The selected rows below `count`, ascending, each once. Walks the selection's ranges, so the
// cost follows the selection, not the length of the list.
std::vector<std::size_t> SelectedRows(const QItemSelectionModel& selection, std::size_t count) {
    std::vector<std::size_t> rows;
    for (const QItemSelectionRange& range : selection.selection()) {
        // Only ranges that include the first column count as selecting a row.
        if (range.left() > 0) {
            continue;
        }
        for (int row = std::max(range.top(), 0); row <= range.bottom(); ++row) {
            if (static_cast<std::size_t>(row) < count) {
                rows.push_back(static_cast<std::size_t>(row));
            }
        }
    }
    // Ranges may come in any order, so 5-6 followed by 2-3 becomes 2, 3, 5, 6. std::unique drops
    // only neighbouring duplicates and needs the sort, and EraseFromRenlist relies on ascending,
    // distinct rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

RenameList::RenameList(const NameListModel& nameList, const QItemSelectionModel& nameSelection,
                       MessageBox& box, QObject* parent)
    : QObject(parent),
      nameList_(nameList),
      nameSelection_(nameSelection),
      box_(box),
      renFilesSelection_(&renFiles_) {
    // Any change of the file list's rows leaves the row marks pointing at other names.
    const auto forget = [this] { rowsKnown_ = false; };
    connect(&nameList_, &QAbstractItemModel::modelReset, this, forget);
    connect(&nameList_, &QAbstractItemModel::rowsInserted, this, forget);
    connect(&nameList_, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(&nameList_, &QAbstractItemModel::rowsMoved, this, forget);
    connect(&nameList_, &QAbstractItemModel::layoutChanged, this, forget);
    // The callback captures this object, which is sound because list1_ is a member and does not
    // outlive it.
    list1_.setToolTipSource([this](std::size_t row) { return TargetNameOf(row); });
}

void RenameList::KnowRows() const {
    if (rowsKnown_) {
        return;
    }
    const std::size_t files = nameList_.size();
    // Both start unmarked, so an entry whose name the file list lacks stays in the rename list
    // with NoRow. File list a, b, c with entries c, x gives listed_ false, false, true and
    // sourceRows_ 2, NoRow.
    listed_.assign(files, false);
    sourceRows_.assign(renFiles_.size(), NoRow);
    if (!renFiles_.empty()) {
        // The file list was read again under a rename list: find its names there by name.
        std::unordered_map<std::string_view, std::size_t> entries;
        entries.reserve(renFiles_.size());
        for (std::size_t i = 0; i < renFiles_.size(); ++i) {
            entries.emplace(renFiles_.name(i), i);
        }
        for (std::size_t row = 0; row < files; ++row) {
            const auto found = entries.find(nameList_.name(row));
            if (found != entries.end()) {
                listed_[row] = true;
                sourceRows_[found->second] = row;
            }
        }
    }
    rowsKnown_ = true;
}

void RenameList::ForgetAllEntries() {
    renFiles_.clear();
    sourceRows_.clear();
    // With no entries left every mark is false, so the marks are known without a search by name.
    listed_.assign(nameList_.size(), false);
    rowsKnown_ = true;
}

void RenameList::setParameterSource(std::function<RenameParameters()> parameters) {
    parameters_ = std::move(parameters);
}

RenameParameters RenameList::Parameters() const {
    return parameters_ ? parameters_() : RenameParameters();
}

void RenameList::AddIt(const std::vector<std::size_t>& rows) {
    std::vector<std::string> added;
    added.reserve(rows.size());
    for (const std::size_t row : rows) {
        // ExistentOnList2 brings the marks up to date before the first one is written here.
        // Marking each row at once also catches repeats within the call: rows 4, 2, 4 add two
        // names.
        if (row < nameList_.size() && !ExistentOnList2(row)) {
            listed_[row] = true;
            added.push_back(nameList_.name(row));
            // Pushed in the same order as the names, so sourceRows_[i] still belongs to entry i
            // after the append.
            sourceRows_.push_back(row);
        }
    }
    renFiles_.appendNames(std::move(added));
    RedrawNumbers();
}

void RenameList::AddToRenlist(bool ShiftDown) {
    const std::size_t count = nameList_.size();
    std::vector<std::size_t> rows;
    if (ShiftDown) {
        rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i] = i;
        }
    } else {
        rows = SelectedRows(nameSelection_, count);
    }
    if (!rows.empty()) {
        // Every row handed over redraws the numbers, even one already in the list.
        AddIt(rows);
    }
    // Checked after adding, so the new entries count: start 5, increment -3 and 3 entries end at 5
    // + 2 * -3 = -1, which warns.
    if (Confere() < 0) {
        IncrementError(box_);
    }
    if (!renFiles_.empty()) {
        emit renameEnabledChanged(true);
    }
}

void RenameList::EraseFromRenlist(bool ShiftDown) {
    const std::size_t count = renFiles_.size();
    if (ShiftDown) {
        if (count > 0) {
            ForgetAllEntries();
            RedrawNumbers();
        }
    } else {
        const std::vector<std::size_t> rows = SelectedRows(renFilesSelection_, count);
        if (!rows.empty()) {
            // Must come before any removal, while entry positions still match the selected rows;
            // it also gives sourceRows_ one element per entry.
            KnowRows();
            for (const std::size_t row : rows) {
                if (sourceRows_[row] != NoRow) {
                    // Without this the name would still count as present and could not be added
                    // again.
                    listed_[sourceRows_[row]] = false;
                }
            }
            // Ascending, distinct rows form one block exactly when their span equals their number:
            // 3, 4, 5 span 3, but 3, 5 span 3 with only two rows.
            if (rows.back() - rows.front() + 1 == rows.size()) {
                const auto first = sourceRows_.begin() + static_cast<std::ptrdiff_t>(rows.front());
                sourceRows_.erase(first, first + static_cast<std::ptrdiff_t>(rows.size()));
                renFiles_.removeNames(rows.front(), rows.size());
            } else {
                // Scattered rows: one reset instead of a removal per run of rows.
                std::vector<std::string> kept;
                kept.reserve(count - rows.size());
                std::size_t next = 0;
                std::size_t keptSources = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    if (next < rows.size() && rows[next] == i) {
                        ++next;
                    } else {
                        kept.push_back(renFiles_.name(i));
                        // Compacts in place: keptSources never passes i, so no source is
                        // overwritten before it is read. Erasing entries 1 and 3 of five moves the
                        // sources of 0, 2, 4 to 0, 1, 2.
                        sourceRows_[keptSources++] = sourceRows_[i];
                    }
                }
                sourceRows_.resize(keptSources);
                renFiles_.setNames(std::move(kept));
            }
            RedrawNumbers();
        }
    }
    // Also signalled when the list was already empty and nothing was removed.
    if (renFiles_.empty()) {
        emit renameEnabledChanged(false);
    }
}

bool RenameList::ExistentOnList2(std::size_t a) const {
    if (a >= nameList_.size()) {
        return false;
    }
    // Gives listed_ one mark per file-list row, which makes the index below valid.
    KnowRows();
    return listed_[a];
}

void RenameList::RedrawNumbers() {
    const RenameParameters parameters = Parameters();
    list1_.Redraw(parameters.startText, parameters.incrementText, renFiles_.size());
}

std::int64_t RenameList::Confere() const {
    const RenameParameters parameters = Parameters();
    return korvan::Confere(parameters.startText, parameters.incrementText, renFiles_.size());
}

void RenameList::NumberTextsChanged() {
    const RenameParameters parameters = Parameters();
    list1_.Renumber(parameters.startText, parameters.incrementText);
}

void RenameList::Clear() {
    ForgetAllEntries();
    list1_.clear();
}

void RenameList::KeepAcrossReading(std::vector<std::string> entries) {
    keptAcrossReading_ = std::move(entries);
}

void RenameList::ListingRead() {
    // Taking the entries out leaves nothing for a later reading, which then clears both lists
    // unless new entries are handed over.
    std::vector<std::string> kept = std::exchange(keptAcrossReading_, {});
    if (kept.empty()) {
        Clear();
        return;
    }
    renFiles_.setNames(std::move(kept));
    rowsKnown_ = false;  // found again by name in the new listing
    RedrawNumbers();
}

QString RenameList::TargetNameOf(std::size_t row) const {
    const std::vector<std::string>& names = entries();
    if (row >= names.size()) {
        return {};
    }
    const RenameParameters parameters = Parameters();
    TargetNames targets(parameters.prefix, parameters.startText, parameters.incrementText, "*");
    targets.Skip(row);
    return DisplayName(targets.Next(names[row]));
}

}  // namespace korvan
