// SPDX-License-Identifier: MIT
#include "maincontrols.h"

#include <QtGlobal>
#include <algorithm>

namespace korvan {

// Collects the window's controls in row order, then hands them out as the tab chain and to the
// footer help, both of which need every row made first.
void MainControls::Add(std::size_t row, QWidget* control) {
    // Made out of the rows' order, a control would stack above or below the wrong neighbours.
    if (row != made_) {
        qFatal("The main window made %s out of its controls' order", MainWindowControls[row].name);
    }
    controls_[row] = control;
    ++made_;
}

std::vector<QWidget*> MainControls::TabChain() const {
    std::vector<QWidget*> chain(MainControlCount, nullptr);
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        const int position = MainWindowControls[i].tabPosition;
        if (position != NotInTabChain) {
            chain[static_cast<std::size_t>(position)] = controls_[i];
        }
    }
    // Tab positions run from 0 without gaps, so the slots left null are all at the end: 16 rows
    // with positions 0 to 13 leave two to cut.
    chain.erase(std::find(chain.begin(), chain.end(), nullptr), chain.end());
    return chain;
}

void MainControls::ExplainWith(FooterHelp& help) const {
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        const ControlRow& row = MainWindowControls[i];
        if (row.help != 0) {
            help.Explain(*controls_[i], row.help, row.triggers);
        }
    }
}

}  // namespace korvan
