#include "dialogopener.h"

#include <QWidget>

#include "aboutwindow.h"
#include "extension.h"
#include "renamehost.h"
#include "selectform.h"

namespace korvan {

DialogOpener* DialogOpener::Attach(SelectForm& form, std::chrono::milliseconds progressAfter) {
    auto* opener = new DialogOpener(form, form, progressAfter);
    connect(&form, &SelectForm::renameRequested, opener, &DialogOpener::OpenExtension);
    connect(&form, &SelectForm::aboutRequested, opener, &DialogOpener::OpenAbout);
    return opener;
}

DialogOpener::DialogOpener(QWidget& window, RenameHost& host,
                           std::chrono::milliseconds progressAfter)
    : QObject(&window), host_(host), progressAfter_(progressAfter) {}

void DialogOpener::OpenExtension() {
    if (extension_ == nullptr) {
        extension_ = new Extension(host_, progressAfter_);
    }
    extension_->Open();
}

void DialogOpener::OpenAbout() {
    if (about_ == nullptr) {
        about_ = new AboutWindow;
    }
    about_->Open();
}

Extension* DialogOpener::extension() const {
    return extension_;
}

AboutWindow* DialogOpener::aboutWindow() const {
    return about_;
}

}  // namespace korvan
