// SPDX-License-Identifier: MIT
#include "qtmessagebox.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>

#include "quitonsignal.h"

namespace korvan {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A box that a stop signal closed or kept from showing, for the session's log: the title on
// a line of its own, then the text with its CR line breaks as line feeds.
void WriteToStandardError(std::string_view title, std::string_view text) {
    std::string lines = "Korvan: ";
    lines += title;
    lines += '\n';
    lines += text;
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    lines += '\n';
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

// A window manager draws the title in its own font, often bold, beside the frame's buttons (the
// window menu, close and the like); QMessageBox sizes itself for the title in a smaller font with
// little room beside it, and a window manager then cuts the title short.
int WidthForTitle(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int frameButtons = 4 * (metrics.height() + 8);
    return metrics.horizontalAdvance(title) + frameButtons;
}

// Holds the box at least this wide: QMessageBox fixes its size to its layout's minimum.
void KeepWidth(QMessageBox& box, int width) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// A bare CR needs no conversion: the plain-text label breaks the line there, as at "\n".
std::unique_ptr<QMessageBox> BuildWarning(QWidget* parent, std::string_view title,
                                          std::string_view text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, FromUtf8(title), FromUtf8(text),
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);  // a "<" in a text is a character, not markup
    box->setWindowModality(Qt::ApplicationModal);
    box->setEscapeButton(QMessageBox::Ok);
    KeepWidth(*box, WidthForTitle(box->windowTitle()));
    return box;
}

void QtMessageBox::Warn(std::string_view title, std::string_view text) {
    // After a stop signal the event loops have been told to end: a box would close at once,
    // unread, or not show at all.
    if (!StopSignalled()) {
        BuildWarning(parent_, title, text)->exec();
    }
    if (StopSignalled()) {
        WriteToStandardError(title, text);
    }
}

}  // namespace korvan
