// SPDX-License-Identifier: MIT
#pragma once
// The main window's controls, a row each: the name from the design, which is the control's object
// name (the tests find the control by it), its place, the help text it puts into the footer and
// on which events (that text is also its description to a screen reader), the name a screen
// reader hears and its position in the tab chain. The rows stand in the order the window creates
// its controls, which is their stacking order: the picture at the back, the footer behind ABOUT.

#include <QRect>
#include <QWidget>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "controlplacement.h"
#include "footerhelp.h"
#include "helptext.h"
#include "twips.h"

namespace korvan {

inline constexpr int NotInTabChain = -1;

struct ControlRow {
    const char* name;
    QRect place;
    int help;  // its row of the help texts, 0 for none
    FooterHelp::Triggers triggers;
    const char* spokenName;  // nullptr: read out as the text it shows
    int tabPosition;         // from 0, or NotInTabChain
};

inline constexpr FooterHelp::Triggers FocusOrMove = FooterHelp::OnFocus | FooterHelp::OnMouseMove;

inline constexpr ControlRow MainWindowControls[] = {
    {"Image1", Twips(0, 0, 9480, 6720), 0, {}, "KORVAN 1.33", NotInTabChain},
    {"Rodape", Twips(240, 5880, 9150, 195), HelpFooter, FooterHelp::OnMouseDown, nullptr,
     NotInTabChain},
    {"RenFiles", Twips(6960, 1320, 2295, 3960), HelpRenameList, FocusOrMove, "target files", 13},
    {"About", Twips(240, 6240, 9135, 375), 0, {}, "about the program", 11},
    {"Dir1", Twips(360, 1440, 2775, 2055), HelpDirectory, FocusOrMove, "source directory", 1},
    {"Cancelar", Twips(3360, 5400, 2415, 375), HelpQuit, FocusOrMove, "quit", 10},
    {"Renomear", Twips(3360, 4560, 2415, 735), HelpRename, FocusOrMove, "rename", 9},
    {"Desmarcar", Twips(3360, 4080, 2415, 375), HelpUnselect, FocusOrMove, "unselect", 8},
    {"List1", Twips(6000, 1320, 855, 3960), HelpNumbers, FooterHelp::OnMouseMove, "target numbers",
     12},
    {"Accept", Twips(3360, 3720, 2415, 375), HelpSelect, FocusOrMove, "select", 7},
    {"NameList", Twips(360, 3480, 2775, 2010), HelpFiles, FocusOrMove, "source files", 2},
    {"FiltSt", Twips(3960, 960, 1575, 285), HelpFilter, FocusOrMove, "filter", 3},
    {"IncrementValue", Twips(3720, 3240, 1815, 285), HelpIncrement, FocusOrMove, "increment", 6},
    {"StNumber", Twips(3720, 2640, 1815, 285), HelpStart, FocusOrMove, "starting number", 5},
    {"FinalPreffix", Twips(3720, 2040, 1815, 285), HelpPrefix, FocusOrMove, "prefix", 4},
    {"Drive1", Twips(360, 1080, 2775, 315), HelpDrive, FooterHelp::OnFocus, "source drive", 0},
};

inline constexpr std::size_t MainControlCount = std::size(MainWindowControls);

// Each name once; the tab positions 0, 1, 2 and on, each once; a help row where there are
// triggers and only there.
consteval bool RowsAreWhole() {
    std::array<int, MainControlCount> atTab{};
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        const ControlRow& row = MainWindowControls[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (std::string_view(row.name) == MainWindowControls[j].name) {
                return false;
            }
        }
        if (row.help < 0 || row.help >= HelpTextCount || (row.help != 0) != bool(row.triggers)) {
            return false;
        }
        if (row.tabPosition != NotInTabChain) {
            if (row.tabPosition < 0 || row.tabPosition >= int(MainControlCount) ||
                atTab[std::size_t(row.tabPosition)]++ != 0) {
                return false;
            }
        }
    }
    bool ended = false;  // no position after a missing one
    for (const int count : atTab) {
        if (count != 0 && ended) {
            return false;
        }
        ended = ended || count == 0;
    }
    return true;
}
static_assert(RowsAreWhole());

// A row of MainWindowControls by its control's name; a name it does not hold does not compile.
class ControlName {
  public:
    consteval ControlName(const char* name) : row_(RowOf(name)) {}  // NOLINT: implicit on purpose

    constexpr std::size_t row() const { return row_; }
    constexpr const ControlRow& operator*() const { return MainWindowControls[row_]; }
    constexpr const ControlRow* operator->() const { return &MainWindowControls[row_]; }

  private:
    static consteval std::size_t RowOf(std::string_view name) {
        for (std::size_t i = 0; i < MainControlCount; ++i) {
            if (name == MainWindowControls[i].name) {
                return i;
            }
        }
        throw "not a control of the main window";
    }

    std::size_t row_;
};

// The main window's controls, made from their rows.
class MainControls {
  public:
    explicit MainControls(QWidget& window) : window_(window) {}

    // Makes the control of `name`'s row, a `Control` of `args` and the window, and names and
    // places it as its row says. The rows are made in their order, which stacks them.
    template <class Control, class... Args>
    Control* Make(ControlName name, Args&&... args) {
        auto* control = new Control(std::forward<Args>(args)..., &window_);
        Add(name.row(), control);
        return Place(control, name->name, name->place);
    }

    // The controls, by their rows.
    std::span<QWidget* const, MainControlCount> controls() const { return controls_; }

    // The controls that take the focus from the keyboard, in their tab chain's order.
    std::vector<QWidget*> TabChain() const;

    // Gives `help` each control with a help row, to explain it on its row's triggers.
    void ExplainWith(FooterHelp& help) const;

  private:
    void Add(std::size_t row, QWidget* control);

    QWidget& window_;
    std::array<QWidget*, MainControlCount> controls_{};
    std::size_t made_ = 0;
};

}  // namespace korvan
