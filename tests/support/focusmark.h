// SPDX-License-Identifier: MIT
#pragma once
// Whether a window shows the user where the keyboard focus is: each control that takes the
// focus must look different with it than without it.

#include <QApplication>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <string>

namespace korvan::test {

inline QImage Look(QWidget* control) {
    QApplication::processEvents();
    return control->grab().toImage();
}

inline bool TakesTheFocus(const QWidget* control) {
    return (control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisible();
}

// The controls of an active window that look the same with the focus as without it, by
// accessible name (else object name), one per line. The focus is moved as a program moves it, not
// by Tab, which would switch the style's keyboard marks on by itself.
inline std::string ControlsThatHideTheFocus(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (TakesTheFocus(control)) {
            controls << control;
        }
    }
    QStringList hiding;
    for (QWidget* control : controls) {
        QWidget* other = controls.front() == control ? controls.back() : controls.front();
        if (other == control) {
            control->clearFocus();
        } else {
            other->setFocus(Qt::OtherFocusReason);
        }
        const QImage without = Look(control);
        control->setFocus(Qt::OtherFocusReason);
        if (!QTest::qWaitFor([&] { return control->hasFocus(); }, 5000) ||
            Look(control) == without) {
            hiding << (control->accessibleName().isEmpty() ? control->objectName()
                                                           : control->accessibleName());
        }
    }
    return hiding.join(QLatin1Char('\n')).toStdString();
}

}  // namespace korvan::test
