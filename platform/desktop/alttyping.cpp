// SPDX-License-Identifier: MIT
#include "alttyping.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace korvan {

namespace {

// Whether the key would put text into a box while Alt is held.
bool TypesWithAlt(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // Ctrl+Alt stands for AltGr where the keyboard has none of its own.
    if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier)) {
        return false;
    }
    // Enter, Backspace and the like carry control characters: they keep their meaning.
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).category() != QChar::Other_Control;
}

}  // namespace

AltTypingFilter::AltTypingFilter(QLineEdit& box) : QObject(&box) {
    box.installEventFilter(this);
}

void AltTypingFilter::Install(QLineEdit& box) {
    new AltTypingFilter(box);
}

bool AltTypingFilter::eventFilter(QObject* watched, QEvent* event) {
    // Access keys have been matched before the press reaches the box: what comes here is no
    // access key, and nothing is to be done with it.
    if (event->type() == QEvent::KeyPress && TypesWithAlt(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvan
