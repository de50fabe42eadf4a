#pragma once

#include <memory>

#include "forms/forms_dictionary.h"

namespace vokra::test {

// Debian's hunspell-uk, read once for the whole test program.
inline std::shared_ptr<const FormsDictionary> shared_uk_dictionary() {
    static const auto dictionary = std::make_shared<const FormsDictionary>(FormsDictionaryPaths::system());
    return dictionary;
}

inline const FormsDictionary& uk_dictionary() { return *shared_uk_dictionary(); }

}  // namespace vokra::test
