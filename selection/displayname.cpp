#include "displayname.h"

#include "quotedname.h"

namespace korvan {

QString DisplayName(std::string_view bytes) {
    const QString decoded = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(decoded.size());
    for (qsizetype at = 0; at < decoded.size(); ++at) {
        const QChar c = decoded[at];
        char32_t value = c.unicode();
        if (c.isHighSurrogate() && at + 1 < decoded.size() && decoded[at + 1].isLowSurrogate()) {
            value = QChar::surrogateToUcs4(c, decoded[at + 1]);
            if (!IsHiddenCharacter(value)) {
                text += c;
                text += decoded[at + 1];
            } else {
                text += QChar::ReplacementCharacter;
            }
            ++at;
            continue;
        }
        text += IsHiddenCharacter(value) ? QChar(QChar::ReplacementCharacter) : c;
    }
    return text;
}

}  // namespace korvan
