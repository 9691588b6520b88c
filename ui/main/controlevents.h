// SPDX-License-Identifier: MIT
#pragma once
// Events of the main window's controls that Qt's widgets do not offer as signals, each watched
// by an event filter of its own that lives as long as the control.

#include <QChar>
#include <QModelIndex>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace korvan {

// Calls `action` with the item on a double-click of the left button in `view`; the view's own
// doubleClicked() reports a double-click of any button.
void OnLeftDoubleClick(QAbstractItemView& view, std::function<void(const QModelIndex&)> action);

// Calls `action` on a click of the left button on `control`, one that has no signal of its own
// (a text box): the release inside the control, unless it ends a double-click.
void OnClick(QWidget& control, std::function<void()> action);

// Calls `action` with the modifiers held on the release of any mouse button pressed on
// `control`, and on nothing else: a button's click from the keyboard or an access key does
// nothing.
void OnMouseRelease(QWidget& control, std::function<void(Qt::KeyboardModifiers)> action);

// Calls `action` when `character` is typed in `control`, which then still gets the key.
void OnTypedCharacter(QWidget& control, QChar character, std::function<void()> action);

// Lets a wheel turned over `control` act only while the control has the keyboard focus, and
// never give it the focus.
void WheelOnlyWithFocus(QWidget& control);

}  // namespace korvan
