// SPDX-License-Identifier: MIT
#pragma once
// Which events of the main window's controls put which help text into the footer.
//
// A control explains itself with its row of the help text table when it newly gets the keyboard
// focus, when the mouse moves over it while it is enabled, or when a mouse button is pressed on
// it, as each control is told; the mouse counts over a list's viewport, and is tracked wherever
// its moves are watched. The control that has the focus when the window is first shown explains
// itself then, whether or not the window is active yet.

#include <QFlags>
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace korvan {

class FooterHelp : public QObject {
    Q_OBJECT

  public:
    enum Trigger {
        OnFocus = 0x1,
        OnMouseMove = 0x2,
        OnMouseDown = 0x4,
    };
    Q_DECLARE_FLAGS(Triggers, Trigger)

    // Each text goes to `show` as its row, 1 to 14.
    FooterHelp(QWidget& window, std::function<void(int row)> show);

    // `control`, a child of the window, explains itself with `row` on `triggers`.
    void Explain(QWidget& control, int row, Triggers triggers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Watch {
        const QObject* object;
        Triggers triggers;
        int row;
    };

    void Show(const QObject* watched, Trigger trigger);

    QWidget& window_;
    std::function<void(int row)> show_;
    std::vector<Watch> watches_;
    bool shown_ = false;
};

}  // namespace korvan

Q_DECLARE_OPERATORS_FOR_FLAGS(korvan::FooterHelp::Triggers)
