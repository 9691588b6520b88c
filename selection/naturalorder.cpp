// SPDX-License-Identifier: MIT
#include "naturalorder.h"

#include <unicode/ucol.h>

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "foldedcharacter.h"
#include "utf8.h"

namespace korvan {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t RunEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && IsDigit(s[from])) {
        ++from;
    }
    return from;
}

// First digit of the run [from, end) that is not a leading zero; the last digit when all are.
std::size_t SignificantStart(std::string_view s, std::size_t from, std::size_t end) {
    while (from + 1 < end && s[from] == '0') {
        ++from;
    }
    return from;
}

// Below every byte a folded character can begin with other than '0'..'9', which only digit runs
// begin with: no character folds to a digit.
constexpr char DigitRunMark = '0';

// Lengths below 0xFF take one byte; longer ones 0xFF and eight bytes, most significant first.
// Shorter lengths give smaller keys and no length is the start of another.
void AppendLength(std::string& key, std::size_t length) {
    if (length < 0xFF) {
        key.push_back(static_cast<char>(length));
        return;
    }
    key.push_back(static_cast<char>(0xFF));
    for (int shift = 56; shift >= 0; shift -= 8) {
        key.push_back(static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFFu));
    }
}

// The UTF-8 layout, widened to the 21 bits a lone byte's value needs: bytewise order is the
// order of the values, and no value's bytes are the start of another's.
void AppendFolded(std::string& key, char32_t folded) {
    const auto value = static_cast<std::uint32_t>(folded);
    if (value < 0x80) {
        key.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        key.push_back(static_cast<char>(0xC0 | (value >> 6)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        key.push_back(static_cast<char>(0xE0 | (value >> 12)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        key.push_back(static_cast<char>(0xF0 | (value >> 18)));
        key.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

void AppendCodePointKey(std::string& key, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        if (IsDigit(name[i])) {
            const std::size_t end = RunEnd(name, i);
            const std::size_t start = SignificantStart(name, i, end);
            key.push_back(DigitRunMark);
            AppendLength(key, end - start);
            key.append(name.substr(start, end - start));
            i = end;
            continue;
        }
        const FoldedCharacter c = FoldCharacterAt(name, i);
        AppendFolded(key, c.folded);
        i += c.length;
    }
}

// The first byte of every key: names that are text before the others.
constexpr char TextGroup = 1;
constexpr char BytesGroup = 2;

// `name` as UTF-16 in `text`; false when it is not UTF-8.
bool DecodeName(std::string_view name, std::u16string& text) {
    text.clear();
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            text.push_back(byte);
            ++at;
            continue;
        }
        const Utf8Character c = DecodeUtf8At(name, at);
        if (c.length == 0) {
            return false;
        }
        if (c.value < 0x10000) {
            text.push_back(static_cast<char16_t>(c.value));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((c.value - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c.value - 0x10000) & 0x3FF)));
        }
        at += c.length;
    }
    return true;
}

// A name's key in the shared buffer, with its first eight bytes as a number so that most
// comparisons are one integer comparison.
struct KeyedName {
    std::uint64_t head;
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t index;
};

}  // namespace

struct NaturalOrder::Collator {
    explicit Collator(UCollator* c) : collator(c) {}
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;
    ~Collator() { ucol_close(collator); }

    UCollator* const collator;
};

NaturalOrder::NaturalOrder(std::string_view locale)
    : NaturalOrder(
          QLocale(QString::fromUtf8(locale.data(), static_cast<qsizetype>(locale.size())))) {}

NaturalOrder::NaturalOrder(const QLocale& locale) {
    // QLocale reads "C", "POSIX" and "C.UTF-8" as C, and so it reads names it does not know.
    if (locale.language() == QLocale::C) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* const collator = ucol_open(locale.bcp47Name().toLatin1().constData(), &status);
    if (U_FAILURE(status)) {
        return;
    }
    collator_ = std::make_unique<Collator>(collator);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status)) {
        collator_.reset();
    }
}

NaturalOrder NaturalOrder::ForUser() {
    // The system locale's collation follows LC_ALL, LC_COLLATE and LANG in that order, and
    // needs no locale data of the C library.
    return NaturalOrder(QLocale::system().collation());
}

NaturalOrder::NaturalOrder(NaturalOrder&& other) noexcept = default;
NaturalOrder& NaturalOrder::operator=(NaturalOrder&& other) noexcept = default;
NaturalOrder::~NaturalOrder() = default;

void NaturalOrder::AppendKey(std::string& key, std::string_view name, std::u16string& text) const {
    if (!collator_) {
        AppendCodePointKey(key, name);
        return;
    }
    if (!DecodeName(name, text)) {
        key.push_back(BytesGroup);
        AppendCodePointKey(key, name);
        return;
    }
    key.push_back(TextGroup);
    // The collator's key, without the zero that ends it. Its levels (letters, then accents,
    // then case) follow one another, so case never decides before the letters of the whole
    // name have.
    const std::size_t at = key.size();
    const auto length = static_cast<std::int32_t>(text.size());
    std::size_t room = 3 * text.size() + 16;
    key.resize(at + room);
    auto written = static_cast<std::size_t>(ucol_getSortKey(
        collator_->collator, text.data(), length, reinterpret_cast<std::uint8_t*>(key.data() + at),
        static_cast<std::int32_t>(room)));
    if (written > room) {
        room = written;
        key.resize(at + room);
        written = static_cast<std::size_t>(ucol_getSortKey(
            collator_->collator, text.data(), length,
            reinterpret_cast<std::uint8_t*>(key.data() + at), static_cast<std::int32_t>(room)));
    }
    key.resize(at + (written > 0 ? written - 1 : 0));
}

std::string NaturalOrder::SortKey(std::string_view name) const {
    std::string key;
    std::u16string text;
    key.reserve(name.size() + 4);
    AppendKey(key, name, text);
    return key;
}

void NaturalOrder::Sort(std::vector<std::string>& names) const {
    if (names.size() < 2) {
        return;
    }
    std::string keys;
    std::size_t total = 0;
    for (const std::string& name : names) {
        total += name.size() + 2;
    }
    keys.reserve(collator_ ? 2 * total : total);
    std::u16string text;
    std::vector<KeyedName> keyed(names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::size_t offset = keys.size();
        AppendKey(keys, names[n], text);
        keyed[n] = {0, offset, static_cast<std::uint32_t>(keys.size() - offset),
                    static_cast<std::uint32_t>(n)};
    }
    for (KeyedName& k : keyed) {
        // Missing bytes count as zero; equal heads are settled on the whole keys below.
        std::uint64_t head = 0;
        for (std::uint32_t b = 0; b < 8; ++b) {
            const std::uint64_t byte =
                b < k.length ? static_cast<unsigned char>(keys[k.offset + b]) : 0u;
            head = (head << 8) | byte;
        }
        k.head = head;
    }
    const std::string_view all(keys);
    std::sort(keyed.begin(), keyed.end(), [&](const KeyedName& a, const KeyedName& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        const int byKey = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
        if (byKey != 0) {
            return byKey < 0;
        }
        return names[a.index] < names[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const KeyedName& k : keyed) {
        sorted.push_back(std::move(names[k.index]));
    }
    names = std::move(sorted);
}

}  // namespace korvan
