/*
 * Collects the saved corrections of a word's base forms into a map that holds only the forms that
 * have one.
 */
#include "lookup/form_corrections.h"

#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"

namespace vokra {

FormCorrections base_form_corrections(const nlohmann::ordered_json& edits, const FormsDictionary& forms,
                                      const std::string& word, const std::optional<std::string>& dict,
                                      bool dict_is_default) {
    FormCorrections found;
    for (const std::string& form : forms_to_try(word, forms.base_forms(word), forms.frequency())) {
        if (auto correction = find_search_correction(edits, form, dict, dict_is_default)) {
            // The map key is the form itself, even when its correction was found under the key of
            // no dictionary.
            found.emplace(form, std::move(*correction));
        }
    }
    return found;
}

}  // namespace vokra
