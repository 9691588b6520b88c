// SPDX-License-Identifier: MIT
#include "wiredialogs.h"

#include <QObject>

#include "dialogopener.h"
#include "selectform.h"

namespace korvan {

// Connects two of the form's signals directly to the opener's slots; Qt drops a connection when
// either object is destroyed.
void WireDialogs(SelectForm& form, DialogOpener& opener) {
    QObject::connect(&form, &SelectForm::renameRequested, &opener, &DialogOpener::OpenExtension);
    QObject::connect(&form, &SelectForm::aboutRequested, &opener, &DialogOpener::OpenAbout);
}

}  // namespace korvan
