// SPDX-License-Identifier: MIT
#include "accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLatin1String>
#include <QString>

#include "paintedcaption.h"
#include "selectform.h"

namespace korvan {

namespace {

struct AccessibleName {
    const char* control;  // the object name
    const char* name;
};

constexpr AccessibleName Names[] = {
    {"Drive1", "source drive"},
    {"Dir1", "source directory"},
    {"NameList", "source files"},
    {"FiltSt", "filter"},
    {"FinalPreffix", "prefix"},
    {"StNumber", "starting number"},
    {"IncrementValue", "increment"},
    {"Accept", "select"},
    {"Desmarcar", "unselect"},
    {"Renomear", "rename"},
    {"Cancelar", "quit"},
    {"About", "about the program"},
    {"List1", "target numbers"},
    {"RenFiles", "target files"},
    {"Image1", "KORVAN 1.33"},
};

// The main window is the program's frame to a screen reader; as a plain widget it would be read
// as a filler inside nothing.
QAccessibleInterface* FrameAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String(SelectForm::staticMetaObject.className()) || !object->isWidgetType()) {
        return nullptr;
    }
    auto* window = static_cast<QWidget*>(object);
    return window->isWindow() ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

void NameForScreenReaders(SelectForm& window) {
    QAccessible::installFactory(FrameAccessible);  // once: Qt ignores a factory it holds
    for (const AccessibleName& entry : Names) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(entry.control),
                                                       Qt::FindDirectChildrenOnly)) {
            control->setAccessibleName(QString::fromLatin1(entry.name));
        }
    }
    auto* drive =
        window.findChild<QComboBox*>(QStringLiteral("Drive1"), Qt::FindDirectChildrenOnly);
    if (drive == nullptr) {
        return;
    }
    // A drop-down list is read by its label and its entry, never by its own name.
    auto* caption = new PaintedCaption(drive->accessibleName(), drive, &window);
    caption->setGeometry(drive->x(), drive->y() - 16, drive->width(), 16);
    drive->view()->setAccessibleName(QStringLiteral("drives"));  // its drop-down
}

}  // namespace korvan
