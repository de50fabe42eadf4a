#pragma once

#include <memory>

#include "forms/forms_dictionary.h"

namespace vokra::test {

// Debian's hunspell-uk with the source tree's frequency list, which need not be installed.
inline FormsDictionaryPaths uk_paths() {
    auto paths = FormsDictionaryPaths::system();
    paths.frequency = VOKRA_FREQUENCY_LIST;
    return paths;
}

// Read once for the whole test program.
inline std::shared_ptr<const FormsDictionary> shared_uk_dictionary() {
    static const auto dictionary = std::make_shared<const FormsDictionary>(uk_paths());
    return dictionary;
}

inline const FormsDictionary& uk_dictionary() { return *shared_uk_dictionary(); }

}  // namespace vokra::test
