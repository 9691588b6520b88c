// SPDX-License-Identifier: MIT
#pragma once
// What the extension dialog needs of the main window. The main window implements it; the
// dialog holds it only while hostWindow() is alive, so a closed main window is never touched.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "filesystem.h"
#include "messagebox.h"
#include "renameparameters.h"
#include "renamerun.h"

class QWidget;

namespace korvan {

class RenameHost {
  public:
    virtual ~RenameHost() = default;

    virtual QWidget* hostWindow() = 0;   // for the pointer shape and as the boxes' parent
    virtual QWidget* quitControl() = 0;  // QUIT, the one control that acts during a run
    // The prefix, start and increment boxes, read together.
    virtual RenameParameters parameters() const = 0;
    virtual std::int64_t Confere() const = 0;
    virtual void IncrementError() = 0;
    // The job of renaming the rename list in the file list's directory with these parameters
    // and extension rule. Its entries are the rename list's own: valid until the list changes.
    virtual RenameJob RenameJobFor(const RenameParameters& parameters,
                                   const std::string& extensionRule) = 0;
    virtual FileSystem& fileSystem() = 0;
    // A run has started: changes of the mount table and volumes' late answers wait until it ends.
    virtual void RunStarted() = 0;
    // The run has ended: what waited is taken up, then `reread` (when given) reads the
    // directory again. If either shows a box, the box titled `summaryTitle` with `summaryText`
    // (the run's own outcome) comes first, when the text is not empty.
    virtual void RunEnded(std::string_view summaryTitle, std::string_view summaryText,
                          const std::function<void()>& reread) = 0;
    virtual void ReadDirectory() = 0;
    // Reads the directory again and, once the reading has ended, keeps the rename list with these
    // entries, in this order, as one change: after a run that renamed some files and then stopped.
    // A reading that another one replaces keeps nothing.
    virtual void ReadDirectoryKeeping(std::vector<std::string> entries) = 0;
    virtual MessageBox& messageBox() = 0;
};

}  // namespace korvan
