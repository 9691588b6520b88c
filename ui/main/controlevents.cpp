// SPDX-License-Identifier: MIT
#include "controlevents.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <utility>

namespace korvan {

namespace {

// The doubleClicked signal does not tell which button was used, so the filter notes the button
// first and the signal's handler compares it.
class LeftDoubleClick : public QObject {
  public:
    LeftDoubleClick(QAbstractItemView& view, std::function<void(const QModelIndex&)> action)
        : QObject(&view), action_(std::move(action)) {
        // The filter sits on the viewport, because that is the widget of an item view that
        // receives the mouse events.
        view.viewport()->installEventFilter(this);
        connect(&view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (button_ == Qt::LeftButton) {
                action_(index);
            }
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Seen before the view handles the press and reports the double-click.
        if (event->type() == QEvent::MouseButtonDblClick) {
            button_ = static_cast<QMouseEvent*>(event)->button();
        }
        // The base class returns false, so the view still gets the event and can report the
        // double-click.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(const QModelIndex&)> action_;
    Qt::MouseButton button_ = Qt::LeftButton;
};

// A double-click arrives as press, release, double-click, release. The first release runs the
// action and the second finds afterDoubleClick_ set, so the action runs once for the pair.
class Click : public QObject {
  public:
    Click(QWidget& control, std::function<void()> action)
        : QObject(&control), control_(control), action_(std::move(action)) {
        control.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // The second press of a double-click comes as an event of its own.
                afterDoubleClick_ = event->type() == QEvent::MouseButtonDblClick;
                break;
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // The control keeps getting the mouse while a button is held, so a release can lie
                // outside it: in a control 100 wide, one at x = 120 does nothing.
                if (mouse->button() == Qt::LeftButton && !afterDoubleClick_ &&
                    control_.rect().contains(mouse->position().toPoint())) {
                    action_();
                }
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& control_;
    std::function<void()> action_;
    bool afterDoubleClick_ = false;
};

// Neither the button nor the position is tested, so a press dragged off the control and released
// elsewhere still runs the action.
class MouseRelease : public QObject {
  public:
    MouseRelease(QWidget& control, std::function<void(Qt::KeyboardModifiers)> action)
        : QObject(&control), action_(std::move(action)) {
        control.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            action_(static_cast<QMouseEvent*>(event)->modifiers());
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(Qt::KeyboardModifiers)> action_;
};

// Compares the text a key press produces, not the key code, so the keyboard layout and Shift are
// already accounted for. A held key repeats its press and runs the action again each time.
class TypedCharacter : public QObject {
  public:
    TypedCharacter(QWidget& control, QChar character, std::function<void()> action)
        : QObject(&control), character_(character), action_(std::move(action)) {
        control.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->text() == QString(character_)) {
            // Runs before the control handles the key, so the action still sees the content
            // without the new character.
            action_();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QChar character_;
    std::function<void()> action_;
};

// Two steps are needed: the focus policy stops the wheel from giving the focus, and the filter
// stops it from acting without the focus.
class WheelGuard : public QObject {
  public:
    explicit WheelGuard(QWidget& control) : QObject(&control), control_(control) {
        // StrongFocus keeps focus by Tab and by click and drops only the wheel; a control with
        // another policy keeps it.
        if (control.focusPolicy() == Qt::WheelFocus) {
            control.setFocusPolicy(Qt::StrongFocus);
        }
        control.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !control_.hasFocus()) {
            // Returning true ends the handling here, so the control's own wheel code never sees
            // the event.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& control_;
};

}  // namespace

void OnLeftDoubleClick(QAbstractItemView& view, std::function<void(const QModelIndex&)> action) {
    // The pointer is not kept: the constructor makes the view the parent, which deletes the filter
    // with itself. A second call adds a second filter, and both actions then run.
    new LeftDoubleClick(view, std::move(action));
}

void OnClick(QWidget& control, std::function<void()> action) {
    new Click(control, std::move(action));
}

void OnMouseRelease(QWidget& control, std::function<void(Qt::KeyboardModifiers)> action) {
    new MouseRelease(control, std::move(action));
}

void OnTypedCharacter(QWidget& control, QChar character, std::function<void()> action) {
    new TypedCharacter(control, character, std::move(action));
}

void WheelOnlyWithFocus(QWidget& control) {
    new WheelGuard(control);
}

}  // namespace korvan
