// SPDX-License-Identifier: MIT
#pragma once
// A window's controls found as a test finds them: by their object names.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLatin1String>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QWidget>

namespace korvan::test {

// The control of `window` named `name`, of class `Control`; null, and a failure, where there is
// none.
template <class Control = QWidget>
Control* Find(const QWidget* window, const char* name) {
    auto* control = window->findChild<Control*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << "no control named " << name;
    return control;
}

inline QPushButton* Button(const QWidget* window, const char* name) {
    return Find<QPushButton>(window, name);
}

inline QLineEdit* LineEdit(const QWidget* window, const char* name) {
    return Find<QLineEdit>(window, name);
}

inline QListView* ListView(const QWidget* window, const char* name) {
    return Find<QListView>(window, name);
}

inline QComboBox* ComboBox(const QWidget* window, const char* name) {
    return Find<QComboBox>(window, name);
}

}  // namespace korvan::test
