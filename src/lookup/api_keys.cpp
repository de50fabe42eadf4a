#include "lookup/api_keys.h"

#include "core/whitespace.h"

namespace vokra {

ApiKeys::ApiKeys(std::shared_ptr<CredentialStore> store, KeyField& google, KeyField& deepl)
    : state_(std::make_shared<State>()) {
    state_->store = std::move(store);
    state_->keys = {Slot{GOOGLE_KEY, &google, std::nullopt, false, std::nullopt},
                    Slot{DEEPL_KEY, &deepl, std::nullopt, false, std::nullopt}};
    state_->self = state_;
}

void ApiKeys::load(Settings& settings, bool remember) {
    state_->remember = remember;
    for (Slot& slot : state_->keys) {
        slot.from_settings = settings.take(slot.where.member);
        slot.reading = true;
    }
    for (std::size_t i = 0; i < state_->keys.size(); ++i) {
        const std::weak_ptr<State> weak = state_;
        state_->store->read(state_->keys[i].where.entry, [weak, i](std::optional<std::string> stored) {
            if (const auto state = weak.lock()) state->finish_read(state->keys[i], std::move(stored));
        });
    }
}

void ApiKeys::State::finish_read(Slot& slot, std::optional<std::string> stored) {
    if (!slot.reading) return;
    slot.reading = false;
    const bool taken_over = !stored && slot.from_settings;
    const std::string text = stored ? *stored : slot.from_settings.value_or("");
    slot.from_settings.reset();
    // A write made while the read was under way is newer than its answer.
    if (!slot.stored) slot.stored = stored.value_or("");
    if (slot.field->edited()) return;  // what the user typed wins over both sources
    slot.field->set_text(text);
    if (taken_over && remember && !text.empty()) store_key(slot, text);
}

void ApiKeys::State::keep(Slot& slot, const std::string& text) {
    if (slot.stored == text) return;
    if (!text.empty()) return store_key(slot, text);
    slot.stored = text;
    store->remove(slot.where.entry);
}

void ApiKeys::State::store_key(Slot& slot, const std::string& text) {
    // Not tried again for the same text, refused or not: the next change tries.
    slot.stored = text;
    // The answer may come after this object has gone; it then tells nobody.
    store->store(slot.where.entry, text, [weak = self](bool ok) {
        const auto state = weak.lock();
        if (ok || !state || state->store_failure_told) return;
        state->store_failure_told = true;
        if (state->tell_store_failure) state->tell_store_failure();
    });
}

void ApiKeys::save(bool remember) {
    State& state = *state_;
    state.remember = remember;
    for (Slot& slot : state.keys) {
        if (!remember) {
            state.keep(slot, "");
            continue;
        }
        // The stored key has not arrived yet: an empty field does not mean that the user
        // wants it gone.
        if (slot.reading && !slot.field->edited()) continue;
        state.keep(slot, std::string(trim(slot.field->text())));
    }
}

}  // namespace vokra
