// SPDX-License-Identifier: MIT
// Benchmarks of the file lists.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <malloc.h>
#include <string.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchdir.h"
#include "filterpattern.h"
#include "listbox.h"
#include "naturalorder.h"
#include "renamelist.h"
#include "sourcebrowser.h"
#include "toprowcoupling.h"

namespace korvan::bench {
namespace {

class SilentBox : public MessageBox {
  public:
    void Warn(std::string_view, std::string_view) override {}
};

std::size_t Count(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Lets shown views lay out and paint what the last operation changed, as the window's event
// loop would before the user sees it.
void Settle() {
    QCoreApplication::processEvents();
}

// Reads the directory again, as a click in the filter box does, and lets the reading end: one
// slower than the browser's grace ends from the event loop.
void ReadAgain(SourceBrowser& browser) {
    browser.ReadDirectory();
    while (browser.waitingForReading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// A list view as the window has it, so that the views' share of the work is measured too.
void Attach(QListView& view, QAbstractItemModel* model, QItemSelectionModel* selection) {
    view.setUniformItemSizes(true);
    view.setModel(model);
    if (selection != nullptr) {
        view.setSelectionModel(selection);
    }
}

// The names of a directory by a bare readdir loop, "." and ".." left out.
std::vector<std::string> ReadNames(const std::string& path) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(path.c_str());
    while (const dirent* entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(stream);
    return names;
}

// A bare readdir loop and the lists' sort in the user's order, without the models.
void BM_RawListing(benchmark::State& state) {
    const BenchDir dir(NumberedNames(Count(state)));
    const NaturalOrder order = NaturalOrder::ForUser();
    for (auto _ : state) {
        std::vector<std::string> names = ReadNames(dir.path());
        order.Sort(names);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_RawListing)->Arg(100000)->Unit(benchmark::kMillisecond);

// The filter alone on the names of a large directory, with patterns that cannot skip matching.
void BM_FilterNames(benchmark::State& state) {
    const std::vector<std::string> names = NumberedNames(Count(state));
    const FilterPattern pattern("*.JPG;IMG??*.t?t;*.");
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const std::string& name : names) {
            matched += pattern.Matches(name) ? 1u : 0u;
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_FilterNames)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference for reading a directory: a bare readdir loop and glibc's plain version sort,
// on the same mixed names as BM_ReadDirectory.
void BM_VersionSortListing(benchmark::State& state) {
    const BenchDir dir(MixedNames(Count(state)));
    for (auto _ : state) {
        std::vector<std::string> names = ReadNames(dir.path());
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return ::strverscmp(a.c_str(), b.c_str()) < 0;
        });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_VersionSortListing)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Reads `dir` again and again with the file list shown, as a click in the filter box does; the
// listing must hold `expected` names.
void TimeReadDirectory(benchmark::State& state, const BenchDir& dir, std::size_t expected) {
    SilentBox box;
    SourceBrowser browser({{"/", "", ""}}, dir.path(), box);
    QListView view;
    Attach(view, browser.nameListModel(), browser.nameListSelection());
    view.show();
    Settle();
    for (auto _ : state) {
        ReadAgain(browser);
        Settle();
    }
    if (browser.nameListModel()->size() != expected) {
        state.SkipWithError("the listing is incomplete");
    }
}

// The file list read and shown.
void BM_ReadDirectory(benchmark::State& state) {
    const BenchDir dir(MixedNames(Count(state)));
    TimeReadDirectory(state, dir, Count(state));
}
BENCHMARK(BM_ReadDirectory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every entry a symbolic link: each costs the reading one more stat to learn whether it leads
// to a directory.
void BM_ReadDirectoryOfLinks(benchmark::State& state) {
    const BenchDir dir({"target.dat"});
    for (const std::string& name : NumberedNames(Count(state))) {
        if (::symlink("target.dat", (dir.path() + "/" + name).c_str()) != 0) {
            state.SkipWithError("cannot make the links");
            return;
        }
    }
    TimeReadDirectory(state, dir, Count(state) + 1);
}
BENCHMARK(BM_ReadDirectoryOfLinks)->Arg(100000)->Unit(benchmark::kMillisecond);

// The file list, the rename list and its number column on their views, shown in one window.
class Lists {
  public:
    explicit Lists(std::size_t files) {
        std::vector<std::string> names = MixedNames(files);
        NaturalOrder::ForUser().Sort(names);
        nameList_.setNames(std::move(names));
        auto* layout = new QHBoxLayout(&window_);
        for (QListView* view : {&nameView_, &renFilesView_, &list1View_}) {
            layout->addWidget(view);
        }
        Attach(nameView_, &nameList_, &nameSelection_);
        Attach(renFilesView_, list_.renFilesModel(), list_.renFilesSelection());
        Attach(list1View_, list_.list1Model(), nullptr);
        list_.setParameterSource([] { return RenameParameters{"", "0001", "0001"}; });
        window_.resize(900, 600);
        window_.show();
        Settle();
    }

    RenameList& list() { return list_; }
    QItemSelectionModel& nameSelection() { return nameSelection_; }
    NameListModel& nameList() { return nameList_; }

  private:
    SilentBox box_;
    NameListModel nameList_;
    QItemSelectionModel nameSelection_{&nameList_};
    RenameList list_{nameList_, nameSelection_, box_};
    QWidget window_;
    QListView nameView_;
    QListView renFilesView_;
    QListView list1View_;
};

void BM_AddAllToRenlist(benchmark::State& state) {
    Lists lists(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        lists.list().Clear();
        Settle();
        state.ResumeTiming();
        lists.list().AddToRenlist(true);
        Settle();
    }
}
BENCHMARK(BM_AddAllToRenlist)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EraseAllFromRenlist(benchmark::State& state) {
    Lists lists(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        lists.list().AddToRenlist(true);
        Settle();
        state.ResumeTiming();
        lists.list().EraseFromRenlist(true);
        Settle();
    }
}
BENCHMARK(BM_EraseAllFromRenlist)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 1,000 rows scattered over the file list, added to a rename list that holds the 100,000
// others.
void BM_AddSelectedToFullRenlist(benchmark::State& state) {
    constexpr std::size_t added = 1000;
    const std::size_t held = Count(state);
    const std::size_t files = held + added;
    const std::size_t every = files / added;
    Lists lists(files);
    const NameListModel& names = lists.nameList();
    QItemSelection others;
    QItemSelection scattered;
    for (std::size_t block = 0; block < added; ++block) {
        const int first = static_cast<int>(block * every);
        const int last = first + static_cast<int>(every) - 1;
        others.select(names.index(first), names.index(last - 1));
        scattered.select(names.index(last), names.index(last));
    }
    lists.nameSelection().select(others, QItemSelectionModel::ClearAndSelect);
    lists.list().AddToRenlist(false);
    lists.nameSelection().select(scattered, QItemSelectionModel::ClearAndSelect);
    QItemSelectionModel& renFiles = *lists.list().renFilesSelection();
    const QAbstractItemModel& renFilesModel = *renFiles.model();
    for (auto _ : state) {
        lists.list().AddToRenlist(false);
        state.PauseTiming();
        if (lists.list().entries().size() != files) {
            state.SkipWithError("the rows were not added");
            break;
        }
        renFiles.select(QItemSelection(renFilesModel.index(static_cast<int>(held), 0),
                                       renFilesModel.index(static_cast<int>(files) - 1, 0)),
                        QItemSelectionModel::ClearAndSelect);
        lists.list().EraseFromRenlist(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddSelectedToFullRenlist)->Arg(100000)->Unit(benchmark::kMillisecond);

// The tooltip of the last row of the number column, the whole new name of its file: the one
// whose number text comes after every other.
void BM_LastNumberToolTip(benchmark::State& state) {
    const std::size_t count = Count(state);
    SilentBox box;
    NameListModel nameList;
    nameList.setNames(NumberedNames(count));
    QItemSelectionModel nameSelection(&nameList);
    RenameList list(nameList, nameSelection, box);
    list.setParameterSource([] { return RenameParameters{"B", "0001", "2.5"}; });
    list.AddToRenlist(true);
    const QModelIndex last = list.list1Model()->index(static_cast<int>(count) - 1);
    QString toolTip;
    for (auto _ : state) {
        toolTip = last.data(Qt::ToolTipRole).toString();
        benchmark::DoNotOptimize(toolTip.data());
    }
    if (!toolTip.startsWith(QStringLiteral("B"))) {
        state.SkipWithError("no tooltip");
    }
}
BENCHMARK(BM_LastNumberToolTip)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A keystroke in the starting number box with every file of the list in the rename list: the
// number column renumbered and painted. The box, the column and the rename list are wired and
// shown as in the window: the 57-pixel column beside the rename list, both lists coupled.
void BM_RedrawNumbers(benchmark::State& state) {
    const std::size_t count = Count(state);
    SilentBox box;
    NameListModel nameList;
    nameList.setNames(NumberedNames(count));
    QItemSelectionModel nameSelection(&nameList);
    RenameList list(nameList, nameSelection, box);
    QWidget window;
    QLineEdit start(QStringLiteral("0001"), &window);
    start.setGeometry(10, 10, 121, 19);
    ListBox list1View(&window);
    list1View.setGeometry(150, 10, 57, 264);
    list1View.setTextElideMode(Qt::ElideLeft);
    list1View.setFixedRowSizes(true);
    QListView renFilesView(&window);
    renFilesView.setGeometry(214, 10, 153, 264);
    Attach(list1View, list.list1Model(), nullptr);
    Attach(renFilesView, list.renFilesModel(), list.renFilesSelection());
    const TopRowCoupling coupling(&list1View, &renFilesView);
    list.setParameterSource([&start] {
        return RenameParameters{"", start.text().toStdString(), "1"};
    });
    QObject::connect(&start, &QLineEdit::textChanged, &list, &RenameList::NumberTextsChanged);
    list.AddToRenlist(true);
    // Halfway down, where a column that worked out every row before it would pay for them.
    renFilesView.scrollTo(list.renFilesModel()->index(static_cast<int>(count / 2), 0),
                          QAbstractItemView::PositionAtTop);
    list1View.scrollTo(list.list1Model()->index(static_cast<int>(count / 2), 0),
                       QAbstractItemView::PositionAtTop);
    window.resize(400, 300);
    window.show();
    start.setFocus();
    start.end(false);
    Settle();
    bool typeDigit = true;
    for (auto _ : state) {
        // A digit typed at the end, then taken back, in turn.
        QKeyEvent press(QEvent::KeyPress, typeDigit ? Qt::Key_7 : Qt::Key_Backspace, Qt::NoModifier,
                        typeDigit ? QStringLiteral("7") : QString());
        QApplication::sendEvent(&start, &press);
        typeDigit = !typeDigit;
        Settle();
    }
    const QModelIndex shown = list1View.indexAt(QPoint(1, 1));
    if (list.list1Model()->rowCount() != static_cast<int>(count) || shown.row() < 1 ||
        shown.data().toString() !=
            QString(" %1").arg(static_cast<qlonglong>((typeDigit ? 1 : 17) + shown.row()))) {
        state.SkipWithError("the column does not show the typed numbers");
    }
}
BENCHMARK(BM_RedrawNumbers)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The directory read again after a run that stopped part way, the rename list kept under the
// names its files have now: every file of the directory in it.
void BM_ReadDirectoryKeepingRenameList(benchmark::State& state) {
    const std::size_t count = Count(state);
    const BenchDir dir(MixedNames(count));
    SilentBox box;
    SourceBrowser browser({{"/", "", ""}}, dir.path(), box);
    RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box);
    QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::ListingRead);
    list.setParameterSource([] { return RenameParameters{"", "0001", "1"}; });
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QListView nameView;
    QListView renFilesView;
    QListView list1View;
    for (QListView* view : {&nameView, &list1View, &renFilesView}) {
        layout->addWidget(view);
    }
    Attach(nameView, browser.nameListModel(), browser.nameListSelection());
    Attach(renFilesView, list.renFilesModel(), list.renFilesSelection());
    Attach(list1View, list.list1Model(), nullptr);
    list.AddToRenlist(true);
    window.show();
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> entries = list.entries();
        state.ResumeTiming();
        list.KeepAcrossReading(std::move(entries));
        ReadAgain(browser);
        Settle();
    }
    if (list.entries().size() != count) {
        state.SkipWithError("the rename list was not kept");
    }
}
BENCHMARK(BM_ReadDirectoryKeepingRenameList)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the window holds for a directory of N files: the file list read from disk, every file
// added to the rename list and its number column, each on its view. bytes_per_file is the heap
// that adds per file; names_bytes_per_file the heap the same names take read once into a
// std::vector<std::string> by a bare readdir loop.
void BM_WindowMemory(benchmark::State& state) {
    const std::size_t count = Count(state);
    const BenchDir dir(MixedNames(count));
    SilentBox box;
    std::size_t windowBytes = 0;
    std::size_t namesBytes = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        std::size_t before = HeapInUse();
        {
            const std::vector<std::string> names = ReadNames(dir.path());
            namesBytes = HeapInUse() - before;
            benchmark::DoNotOptimize(names.data());
        }
        ::malloc_trim(0);
        before = HeapInUse();
        {
            SourceBrowser browser({{"/", "", ""}}, dir.path(), box);
            RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box);
            list.setParameterSource([] { return RenameParameters{"", "0001", "1"}; });
            QListView nameView;
            QListView renFilesView;
            QListView list1View;
            Attach(nameView, browser.nameListModel(), browser.nameListSelection());
            Attach(renFilesView, list.renFilesModel(), list.renFilesSelection());
            Attach(list1View, list.list1Model(), nullptr);
            list.AddToRenlist(true);
            windowBytes = HeapInUse() - before;
            if (list.entries().size() != count ||
                list.list1Model()->rowCount() != static_cast<int>(count)) {
                state.SkipWithError("the lists are incomplete");
                break;
            }
        }
    }
    state.counters["bytes_per_file"] =
        static_cast<double>(windowBytes) / static_cast<double>(count);
    state.counters["names_bytes_per_file"] =
        static_cast<double>(namesBytes) / static_cast<double>(count);
}
BENCHMARK(BM_WindowMemory)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::bench
