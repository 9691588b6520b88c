// SPDX-License-Identifier: MIT
#pragma once
// The one wiring of the main window's requests to the dialogs, for the program and its tests.

namespace korvan {

class DialogOpener;
class SelectForm;

// RENAME opens the extension dialog through `opener`, ABOUT the About window.
void WireDialogs(SelectForm& form, DialogOpener& opener);

}  // namespace korvan
