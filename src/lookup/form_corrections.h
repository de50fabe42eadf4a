#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lookup/corrections_file.h"

namespace vokra {

class FormsDictionary;

// Saved corrections by the word they were saved for.
using FormCorrections = std::map<std::string, SavedCorrection>;
// Finds them when asked: the base forms come from the word-form dictionary, whose lock a run's
// suggestions may hold, so they are worked out on the run's worker, and only for an empty page.
using FindFormCorrections = std::function<FormCorrections()>;

// The saved corrections of the base forms that a search of `word` tries when its own page is
// empty (forms_to_try), found as a search of each form would find it.
FormCorrections base_form_corrections(const nlohmann::ordered_json& edits, const FormsDictionary& forms,
                                      const std::string& word, const std::optional<std::string>& dict,
                                      bool dict_is_default);

}  // namespace vokra
