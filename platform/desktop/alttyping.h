// SPDX-License-Identifier: MIT
#pragma once
// Keeps Alt with a key from typing into a text box. Without it a box takes the letter of an
// Alt+letter that is no access key at that moment (Alt+R while RENAME is disabled), and the run
// reads the names straight from the boxes. AltGr is no Alt here: it types as it always does.

#include <QObject>

class QLineEdit;

namespace korvan {

class AltTypingFilter : public QObject {
    Q_OBJECT

  public:
    // Filters the box's key presses for as long as the box lives.
    static void Install(QLineEdit& box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit AltTypingFilter(QLineEdit& box);
};

}  // namespace korvan
