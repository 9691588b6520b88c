#include "displayname.h"

namespace korvan {

QString DisplayName(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20) {
            c = QChar(static_cast<char16_t>(0x2400 + code));  // the Control Pictures block
        } else if (code == 0x7f) {
            c = QChar(static_cast<char16_t>(0x2421));
        }
    }
    return text;
}

}  // namespace korvan
