// SPDX-License-Identifier: MIT
#pragma once
// Sizing and centring the program's windows by their outer size, frame included.

#include <Qt>

class QSize;
class QWidget;

namespace korvan {

// A fixed single-line border with the window menu and close box, and no minimize or maximize
// button.
inline constexpr Qt::WindowFlags FixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Fixes the window's size so that its frame measures `outer` (the widget itself where no window
// manager draws a frame) and centres it on its screen.
void SetOuterSizeAndCentre(QWidget& window, const QSize& outer);

// Sizes and centres the window as above and brings it to the front; sizes and centres it again
// once a window manager has framed it.
void ShowAtOuterSize(QWidget& window, const QSize& outer);

// Shows the window where it stands, out of the taskbar if the user minimised it, on top of the
// others and with the focus.
void BringToFront(QWidget& window);

// Centres the window's frame on its screen, keeping its size, and keeps the frame inside the
// screen's available area: moved the least that does, and where the window is larger than the
// area, with its top-left corner at the area's top-left, so that the title bar stays in reach.
void CentreOnScreen(QWidget& window);

// Makes `window`, a top-level window without a parent, transient for the window of `owner`:
// window managers keep it above that window and bring it along, while both stay usable (this
// sets no modality). Without a parent it is not deleted with the owner, nor placed over it. The
// link is made each time the window is shown, and is dropped when the owner closes, so that the
// window then keeps the program running as any other open window does.
void KeepAbove(QWidget& window, QWidget& owner);

// Centres the window by its frame and shows it; centres it again once a window manager has
// framed it.
void ShowCentred(QWidget& window);

}  // namespace korvan
