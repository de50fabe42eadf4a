#pragma once

#include "forms/forms_dictionary.h"

namespace vokra::bench {

// Debian's hunspell-uk with the frequency list of the source tree, which need not be installed;
// read once for the whole program.
inline const FormsDictionary& uk() {
    static const FormsDictionary dictionary({"/usr/share/hunspell/uk_UA.aff", "/usr/share/hunspell/uk_UA.dic",
                                             VOKRA_FREQUENCY_LIST});
    return dictionary;
}

}  // namespace vokra::bench
