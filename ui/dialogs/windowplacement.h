#pragma once
// Sizing and centring the program's windows by their outer size, frame included.

class QSize;
class QWidget;

namespace korvan {

// Fixes the window's size so that its frame measures `outer` (the widget itself where no window
// manager draws a frame) and centres it on its screen.
void SetOuterSizeAndCentre(QWidget& window, const QSize& outer);

// Centres the window's frame on its screen, keeping its size.
void CentreOnScreen(QWidget& window);

}  // namespace korvan
