// SPDX-License-Identifier: MIT
#pragma once
// What the extension dialog needs of the main window. The main window implements it; the
// dialog holds it only while hostWindow() is alive, so a closed main window is never touched.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "messagebox.h"
#include "renamerun.h"

class QWidget;

namespace korvan {

class RenameHost {
  public:
    virtual ~RenameHost() = default;

    virtual QWidget* hostWindow() = 0;          // for the pointer shape and as the boxes' parent
    virtual QString incrementText() const = 0;  // text of the increment box
    virtual std::int64_t Confere() const = 0;
    virtual void IncrementError() = 0;
    // Renames the rename list with the window's parameters and the given extension rule.
    virtual RenameOutcome RenameIt(const std::string& extensionRule, RenameProgress* progress) = 0;
    virtual void ReadDirectory() = 0;
    // Reads the directory again and keeps the rename list with these entries, in this order, as
    // one change: after a run that renamed some files and then stopped.
    virtual void ReadDirectoryKeeping(std::vector<std::string> entries) = 0;
    virtual MessageBox& messageBox() = 0;
};

}  // namespace korvan
