// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader calls the main window and its controls.
//
// The window is read as the program's frame. The headings and field names of the window are
// painted into its background picture; each control carries the same words as its accessible
// name, and the drop-down drive list, which a screen reader reads by its label and its entry,
// gets a label where its heading is painted. (The descriptions are the footer's help texts: see
// FooterHelp.) The footer has no name: it is read out as the text it shows.

namespace korvan {

class SelectForm;

// Names the controls of `window`, which finds them by their object names.
void NameForScreenReaders(SelectForm& window);

}  // namespace korvan
