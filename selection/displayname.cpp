// SPDX-License-Identifier: MIT
#include "displayname.h"

#include <string>

#include "quotedname.h"

namespace korvan {

// Gets the spelling from SpelledName as bytes, then decodes those as UTF-8 by explicit length.
QString DisplayName(std::string_view bytes) {
    const std::string spelled = SpelledName(bytes);
    return QString::fromUtf8(spelled.data(), static_cast<qsizetype>(spelled.size()));
}

}  // namespace korvan
