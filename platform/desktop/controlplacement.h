// SPDX-License-Identifier: MIT
#pragma once
// How the windows place their controls: each has its name from the design as its object name,
// by which the tests find it, and its place in the design (in twips, see twips.h).

#include <QLatin1String>
#include <QRect>

namespace korvan {

// Names `control` and puts it at `place` in its window; gives `control` back.
template <class Control>
Control* Place(Control* control, const char* name, const QRect& place) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

}  // namespace korvan
