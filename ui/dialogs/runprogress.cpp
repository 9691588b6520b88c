// SPDX-License-Identifier: MIT
#include "runprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "quitonsignal.h"

namespace korvan {

namespace {

int ClampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

RunProgress::RunProgress(QWidget* parent, std::chrono::milliseconds showAfter)
    : parent_(parent), showAfter_(showAfter) {
    clock_.start();
}

RunProgress::~RunProgress() {
    delete dialog_.data();
}

bool RunProgress::Continue(std::size_t done, std::size_t total) {
    // A stop signal stops the run as Stop does, also where the window has not come up.
    if (StopSignalled()) {
        return false;
    }
    const qint64 now = clock_.elapsed();
    if (!opened_) {
        if (now < showAfter_.count()) {
            return true;
        }
        opened_ = true;
        dialog_ = new QProgressDialog(parent_.data());
        dialog_->setWindowTitle(QStringLiteral("Renaming"));
        dialog_->setCancelButtonText(QStringLiteral("&Stop"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setRange(0, ClampToInt(total));
        // Esc or the close box must stop the run too: a hidden window would no longer keep
        // input away from the other windows while the run goes on.
        QObject::connect(dialog_.data(), &QProgressDialog::rejected, dialog_.data(),
                         &QProgressDialog::cancel);
        dialog_->show();
    } else if (now - updatedAt_ < UpdateEvery.count()) {
        // Repainting after every file would cost more than renaming it; a Stop can only have
        // come in while events were let in.
        return true;
    }
    updatedAt_ = now;
    if (dialog_.isNull()) {
        return false;
    }
    dialog_->setLabelText(QStringLiteral("%1 of %2 files renamed").arg(done).arg(total));
    dialog_->setValue(ClampToInt(done));
    QCoreApplication::processEvents();
    return !dialog_.isNull() && !dialog_->wasCanceled() && !StopSignalled();
}

}  // namespace korvan
