// SPDX-License-Identifier: MIT
#pragma once
// The order of the file and directory lists, in the user's locale.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLocale;

namespace korvan {

// Orders byte names as a desktop user expects, in one of two ways:
// - The code-point order, for the locales "C", "POSIX" and "C.UTF-8" (and any locale that is
//   not known): runs of ASCII digits by their value, every other character case-folded by its
//   code point, a byte that is not UTF-8 after every character.
// - The order of a locale's collation everywhere else: letters with accents beside their base
//   letters as the locale has it (in German "Äpfel" beside "apfel", in Swedish after "Zebra"),
//   digit runs by their value, letter case only where letters and accents tie. Names that are
//   not UTF-8 come after all the others, in the code-point order.
// In both, names that still tie, such as "a01" and "a1" or "ABC" and "abc" in the code-point
// order, are ordered by their bytes, so only identical names are equal.
class NaturalOrder {
  public:
    // The order of the collation locale `locale`, named as LC_COLLATE names it ("de_DE.UTF-8").
    explicit NaturalOrder(std::string_view locale);
    // The user's collation locale: LC_ALL, else LC_COLLATE, else LANG.
    static NaturalOrder ForUser();

    NaturalOrder(NaturalOrder&& other) noexcept;
    NaturalOrder& operator=(NaturalOrder&& other) noexcept;
    ~NaturalOrder();

    // The order's first level as a byte string: comparing the keys of two names bytewise (as
    // unsigned char) orders them, and names with equal keys are ordered by their bytes.
    std::string SortKey(std::string_view name) const;

    // Sorts in this order, folding each name once into its key.
    void Sort(std::vector<std::string>& names) const;

  private:
    explicit NaturalOrder(const QLocale& locale);
    void AppendKey(std::string& key, std::string_view name, std::u16string& text) const;

    struct Collator;
    std::unique_ptr<Collator> collator_;  // none: the code-point order
};

}  // namespace korvan
