// SPDX-License-Identifier: MIT
#include "accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "helptext.h"
#include "maincontrols.h"
#include "paintedcaption.h"

namespace korvan {

namespace {

// Marks the window that is read as the program's frame.
constexpr char FrameProperty[] = "korvanFrame";

// The main window is the program's frame to a screen reader; as a plain widget it would be read
// as a filler inside nothing. Qt asks with each class of the object, its own first.
QAccessibleInterface* FrameAccessible(const QString& key, QObject* object) {
    if (!object->isWidgetType() || key != QLatin1String(object->metaObject()->className()) ||
        !object->property(FrameProperty).toBool()) {
        return nullptr;
    }
    auto* window = static_cast<QWidget*>(object);
    return window->isWindow() ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

// A drop-down list is read by its label and its entry, never by its own name.
void LabelDropDown(QWidget& window, QComboBox& list) {
    auto* caption = new PaintedCaption(list.accessibleName(), &list, &window);
    caption->setGeometry(list.x(), list.y() - 16, list.width(), 16);
    list.view()->setAccessibleName(QStringLiteral("drives"));  // its drop-down
}

}  // namespace

void NameForScreenReaders(QWidget& window, const MainControls& controls) {
    window.setProperty(FrameProperty, true);
    QAccessible::installFactory(FrameAccessible);  // once: Qt ignores a factory it holds
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        const ControlRow& row = MainWindowControls[i];
        QWidget& control = *controls.controls()[i];
        if (row.spokenName != nullptr) {
            control.setAccessibleName(QString::fromLatin1(row.spokenName));
        }
        if (row.help != 0) {
            control.setAccessibleDescription(QString::fromLatin1(HelpText(row.help)));
        }
        if (auto* list = qobject_cast<QComboBox*>(&control)) {
            LabelDropDown(window, *list);
        }
    }
}

}  // namespace korvan
