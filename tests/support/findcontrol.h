// SPDX-License-Identifier: MIT
#pragma once
// A window's controls found as a test finds them, by their object names, and read and worked as a
// user reads and works them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLatin1String>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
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

// The shown top-level window named `name` (minimised or not), of class `Window`; null while there
// is none.
template <class Window = QWidget>
Window* ShownWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return qobject_cast<Window*>(window);
        }
    }
    return nullptr;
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

// The texts of a list's rows, every one of them, shown or not.
inline QStringList Rows(const QAbstractItemModel* model) {
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows << model->index(row, 0).data().toString();
    }
    return rows;
}

inline QStringList Rows(const QListView* view) {
    return Rows(view->model());
}

// Opens the directory `name` of the window's directory list with a double-click as a user makes
// it: a click, then the second press.
inline void OpenInDir1(const QWidget* window, const QString& name) {
    QListView* list = ListView(window, "Dir1");
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString().trimmed() == name) {
            const QPoint centre = list->visualRect(index).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
            return;
        }
    }
    FAIL() << "no " << name.toStdString() << " in the directory list";
}

}  // namespace korvan::test
