#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// What a learner of Ukrainian gets wrong most: one и/і/ї, е/є, г/ґ or ш/щ exchanged, one ь put
// in or left out, an apostrophe left out before я, ю, є or ї. Every such variant of `word`, each
// once, without the word itself.
std::vector<std::string> learner_variants(std::string_view word);

// Every word one slip away: a letter left out, put in or replaced, or two neighbours swapped;
// a variant may come more than once.
std::vector<std::string> one_edit_variants(std::string_view word);

}  // namespace vokra
