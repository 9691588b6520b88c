// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader calls the main window and its controls.
//
// The window is read as the program's frame. The headings and field names of the window are
// painted into its background picture; each control carries the same words as its accessible
// name, and a drop-down list, which a screen reader reads by its label and its entry, gets a
// label where its heading is painted. A control's description is its help text in the footer.
// The footer has no name: it is read out as the text it shows.

class QWidget;

namespace korvan {

class MainControls;

// Names `window` and its `controls` as their rows of MainWindowControls say.
void NameForScreenReaders(QWidget& window, const MainControls& controls);

}  // namespace korvan
