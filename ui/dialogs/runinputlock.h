// SPDX-License-Identifier: MIT
#pragma once
// The input a run's windows take while it is under way: none, but QUIT. The run reads the rename
// list and the boxes for every file and relies on nothing changing them, so the user's mouse,
// keys, wheel, shortcuts and context menus never reach the locked windows; the one control left
// free (QUIT) takes its clicks and its Alt+letter, and the main window its Esc and close box.
// Nothing is greyed: the windows look as they did, and repaint.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QEvent;

namespace korvan {

class RunInputLock : public QObject {
  public:
    // Locks `windows` until this object goes; `free` (in the first window) and that window's Esc
    // stay usable.
    RunInputLock(std::vector<QWidget*> windows, QWidget* free);
    ~RunInputLock() override;
    RunInputLock(const RunInputLock&) = delete;
    RunInputLock& operator=(const RunInputLock&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Locked(const QWidget& widget) const;

    std::vector<QPointer<QWidget>> windows_;
    QPointer<QWidget> free_;
};

}  // namespace korvan
