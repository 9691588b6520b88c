// SPDX-License-Identifier: MIT
#include "runprogress.h"

#include <QWidget>
#include <cmath>

#include "quotedname.h"
#include "renamejobrun.h"
#include "runprogresswindow.h"

namespace korvan {

namespace {

using Seconds = std::chrono::duration<double>;

// "About 40 s left", "About 3 min left"; rounded up, so that the count reaches 1 and not 0.
QString TimeLeftText(Seconds left) {
    const double seconds = std::max(1.0, std::ceil(left.count()));
    if (seconds < 60) {
        return QStringLiteral("About %1 s left").arg(seconds);
    }
    return QStringLiteral("About %1 min left").arg(std::ceil(seconds / 60));
}

}  // namespace

RunProgress::RunProgress(QWidget* over, RenameJobRun& run, std::chrono::milliseconds showAfter)
    : over_(over), run_(run), showAfter_(showAfter) {
    timer_.setInterval(UpdateEvery);
    connect(&timer_, &QTimer::timeout, this, &RunProgress::Update);
    timer_.start();
    Update();
}

RunProgress::~RunProgress() {
    delete window_.data();
}

void RunProgress::Stop() {
    run_.Stop();
    Update();  // says at once that the run stops
}

void RunProgress::Update() {
    const RunState::Reading reading = run_.state().Now();
    if (window_.isNull()) {
        if (reading.elapsed < showAfter_ || over_.isNull()) {
            return;
        }
        window_ = new RunProgressWindow(over_.data(), [this] { Stop(); });
    }
    window_->Show(Text(reading, true), reading.done, reading.total);
    // The whole text, for when a long name is shortened in the window.
    window_->setToolTip(Text(reading, false));
}

QString RunProgress::Text(const RunState::Reading& reading, bool fitted) const {
    QStringList lines{
        QStringLiteral("%1 of %2 files renamed").arg(reading.done).arg(reading.total)};
    const bool stopping = run_.state().stopAsked();
    if (stopping) {
        lines << QStringLiteral("Stopping after the file under way\u2026");
    }
    if (reading.underWay && reading.underWayFor >= WaitingAfter) {
        const QString head = QStringLiteral("Waiting for the volume to rename ");
        const QString tail = QString::fromStdString(QuotedName(run_.entry(*reading.underWay))) +
                             QStringLiteral("\u2026");
        lines << (fitted ? window_->Fitted(head, tail) : head + tail);
    } else if (!stopping && reading.done >= EstimateAfterFiles &&
               reading.elapsed >= EstimateAfter && reading.done < reading.total) {
        const Seconds perFile = Seconds(reading.elapsed) / static_cast<double>(reading.done);
        lines << TimeLeftText(perFile * static_cast<double>(reading.total - reading.done));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace korvan
