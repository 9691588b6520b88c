#include "renamelist.h"

#include <QWidget>
#include <algorithm>

#include "naming.h"
#include "pointershape.h"
#include "renamerun.h"

namespace korvan {

namespace {

std::string Utf8(const std::function<QString()>& text) {
    return text ? text().toStdString() : std::string();
}

// The selected rows below `count`, ascending, each once. Walks the selection's ranges, so the
// cost follows the selection, not the length of the list.
std::vector<std::size_t> SelectedRows(const QItemSelectionModel& selection, std::size_t count) {
    std::vector<std::size_t> rows;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (range.left() > 0) {
            continue;
        }
        for (int row = std::max(range.top(), 0); row <= range.bottom(); ++row) {
            if (static_cast<std::size_t>(row) < count) {
                rows.push_back(static_cast<std::size_t>(row));
            }
        }
    }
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
      renFilesSelection_(&renFiles_) {}

void RenameList::setNumberTexts(std::function<QString()> startText,
                                std::function<QString()> incrementText) {
    startText_ = std::move(startText);
    incrementText_ = std::move(incrementText);
}

std::string RenameList::StartText() const {
    return Utf8(startText_);
}

std::string RenameList::IncrementText() const {
    return Utf8(incrementText_);
}

void RenameList::AppendRows(const std::vector<std::size_t>& rows) {
    std::vector<std::string> added;
    for (const std::size_t row : rows) {
        const std::string& name = nameList_.name(row);
        if (present_.insert(name).second) {
            added.push_back(name);
        }
    }
    renFiles_.appendNames(std::move(added));
}

void RenameList::AddToRenlist(bool ShiftDown) {
    const PointerShape wait(pointerWindow_, Qt::WaitCursor);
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
        present_.reserve(present_.size() + rows.size());
        AppendRows(rows);
        RedrawNumbers();
    }
    if (Confere() < 0) {
        IncrementError(box_);
    }
    if (!renFiles_.empty()) {
        emit renameEnabledChanged(true);
    }
}

void RenameList::EraseFromRenlist(bool ShiftDown) {
    const PointerShape wait(pointerWindow_, Qt::WaitCursor);
    const std::size_t count = renFiles_.size();
    if (ShiftDown) {
        if (count > 0) {
            renFiles_.clear();
            present_.clear();
            RedrawNumbers();
        }
    } else {
        const std::vector<std::size_t> rows = SelectedRows(renFilesSelection_, count);
        if (!rows.empty()) {
            for (const std::size_t row : rows) {
                present_.erase(renFiles_.name(row));
            }
            if (rows.back() - rows.front() + 1 == rows.size()) {
                renFiles_.removeNames(rows.front(), rows.size());
            } else {
                // Scattered rows: one reset instead of a removal per run of rows.
                std::vector<std::string> kept;
                kept.reserve(count - rows.size());
                std::size_t next = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    if (next < rows.size() && rows[next] == i) {
                        ++next;
                    } else {
                        kept.push_back(renFiles_.name(i));
                    }
                }
                renFiles_.setNames(std::move(kept));
            }
            RedrawNumbers();
        }
    }
    if (renFiles_.empty()) {
        emit renameEnabledChanged(false);
    }
}

void RenameList::AddIt(int a) {
    if (a < 0 || static_cast<std::size_t>(a) >= nameList_.size()) {
        return;
    }
    AppendRows({static_cast<std::size_t>(a)});
    RedrawNumbers();
}

bool RenameList::ExistentOnList2(int a) const {
    if (a < 0 || static_cast<std::size_t>(a) >= nameList_.size()) {
        return false;
    }
    return present_.contains(nameList_.name(static_cast<std::size_t>(a)));
}

void RenameList::RedrawNumbers() {
    list1_.Redraw(StartText(), IncrementText(), renFiles_.size());
}

std::int64_t RenameList::Confere() const {
    return korvan::Confere(StartText(), IncrementText(), renFiles_.size());
}

void RenameList::Clear() {
    renFiles_.clear();
    present_.clear();
    list1_.clear();
}

}  // namespace korvan
