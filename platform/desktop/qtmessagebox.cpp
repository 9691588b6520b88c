#include "qtmessagebox.h"

#include <QMessageBox>
#include <QString>

namespace korvan {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    return box;
}

void QtMessageBox::Warn(std::string_view title, std::string_view text) {
    BuildWarning(parent_, title, text)->exec();
}

}  // namespace korvan
