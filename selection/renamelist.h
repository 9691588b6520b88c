// SPDX-License-Identifier: MIT
#pragma once
// The rename list and its column of target numbers.
//
// RenFiles holds the names taken from the file list, in the order they were added, each once;
// List1 shows the number each will receive. Every operation ends with List1 as long as RenFiles
// and changes each view once, however many rows it touches.

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "messagebox.h"
#include "namelistmodel.h"
#include "numberlistmodel.h"
#include "renameparameters.h"

namespace korvan {

class RenameList : public QObject {
    Q_OBJECT

  public:
    // `nameList` and `nameSelection` are the file list and its selection (the source browser's);
    // `box` shows IncrementError. All must outlive this object.
    RenameList(const NameListModel& nameList, const QItemSelectionModel& nameSelection,
               MessageBox& box, QObject* parent = nullptr);

    // Put these on the RenFiles view: view->setModel(renFilesModel());
    // view->setSelectionModel(renFilesSelection()). List1's view takes list1Model().
    NameListModel* renFilesModel() { return &renFiles_; }
    QItemSelectionModel* renFilesSelection() { return &renFilesSelection_; }
    NumberListModel* list1Model() { return &list1_; }

    // Where the prefix, start and increment are read, afresh by every operation and tooltip of
    // List1. Until set, all three read as empty.
    void setParameterSource(std::function<RenameParameters()> parameters);

    // The bare names of the rename list, in renaming order.
    const std::vector<std::string>& entries() const { return renFiles_.names(); }

    // Appends every file-list row (ShiftDown) or the selected ones, in file-list order, skipping
    // names already present; then warns through IncrementError when the last target number is
    // below zero, also when nothing was added; signals the rename button enabled when the list
    // is not empty.
    void AddToRenlist(bool ShiftDown);
    // Removes every row (ShiftDown) or the selected ones; signals the rename button disabled
    // when the list is then empty.
    void EraseFromRenlist(bool ShiftDown);
    // Appends the names of file-list rows `rows` that are not present yet, in the order given,
    // in one insertion, and redraws the numbers; rows outside the file list are ignored.
    void AddIt(const std::vector<std::size_t>& rows);
    // True when the name of file-list row `a` is in the rename list.
    bool ExistentOnList2(std::size_t a) const;
    // The start or increment text has changed: List1 shows the new numbers on the rows it has,
    // scrolled where it was.
    void NumberTextsChanged();
    // The last target number with the current texts (start + (count - 1) * increment).
    std::int64_t Confere() const;
    // Empties both lists; the rename button is left as it is.
    void Clear();

    // The directory is about to be read again with these files in it: the rename list that the
    // reading empties takes `entries` instead, in this order. Holds for the next reading only.
    void KeepAcrossReading(std::vector<std::string> entries);
    // The file list has been read again: both lists are emptied, or refilled with the entries
    // kept across the reading, each list in one change.
    void ListingRead();

  signals:
    void renameEnabledChanged(bool enabled);

  private:
    RenameParameters Parameters() const;
    // Makes List1 show one number per entry from the current start and increment texts.
    void RedrawNumbers();
    // The whole name the run gives entry `row` with the current prefix, start and increment,
    // keeping the entry's own extension; List1 shows it as the row's tooltip.
    QString TargetNameOf(std::size_t row) const;
    // Makes listed_ and sourceRows_ match the file list's rows again after it changed.
    void KnowRows() const;
    void ForgetAllEntries();

    static constexpr std::size_t NoRow = std::numeric_limits<std::size_t>::max();

    const NameListModel& nameList_;
    const QItemSelectionModel& nameSelection_;
    MessageBox& box_;
    NameListModel renFiles_;
    QItemSelectionModel renFilesSelection_;
    NumberListModel list1_;
    // Duplicates are found by file-list row rather than by hashing names: listed_[row] tells
    // whether that row's name is in renFiles_, sourceRows_[i] is the file-list row of entry i
    // (NoRow when the file list no longer holds it). Both are rebuilt by name, once, when the
    // file list has changed since (rowsKnown_ false).
    mutable std::vector<bool> listed_;
    mutable std::vector<std::size_t> sourceRows_;
    mutable bool rowsKnown_ = false;
    std::function<RenameParameters()> parameters_;
    std::vector<std::string> keptAcrossReading_;
};

}  // namespace korvan
