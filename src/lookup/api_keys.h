#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lookup/credentials.h"
#include "lookup/settings.h"

namespace vokra {

// Where one API key lives: its credential-store entry, and the settings member that older files
// kept it in.
struct ApiKeySlot {
    const char* entry;
    const char* member;
};

inline constexpr ApiKeySlot GOOGLE_KEY{"google_api_key", "google_key"};
inline constexpr ApiKeySlot DEEPL_KEY{"deepl_api_key", "deepl_key"};

// What the key logic needs of a key field.
class KeyField {
public:
    virtual ~KeyField() = default;
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual bool edited() const = 0;  // the user has typed into it
};

// The two API keys between their fields, the credential store and the settings file.
class ApiKeys {
public:
    // The fields must outlive this object.
    ApiKeys(std::shared_ptr<CredentialStore> store, KeyField& google, KeyField& deepl);

    // Takes the keys out of `settings` (so that no write carries them) and starts reading the
    // store. When a read finishes, its field gets the stored key, or else the key from the
    // settings, which is then also stored when `remember` is on. A field that the user has typed
    // into keeps its text.
    void load(Settings& settings, bool remember);

    // With `remember`, stores each field's trimmed text (an empty one deletes the entry);
    // without, deletes both entries. Failures are ignored. The store is touched only for an
    // entry whose text differs from what it was last read or written as, so a search with the
    // keys unchanged never reaches it.
    void save(bool remember);

    // Called once, the first time that the store refuses to keep a key.
    void on_store_failure(std::function<void()> tell) { state_->tell_store_failure = std::move(tell); }

private:
    struct Slot {
        ApiKeySlot where;
        KeyField* field;
        std::optional<std::string> from_settings;
        bool reading = false;
        // What the store holds as far as this session knows ("" when absent), once read or written.
        std::optional<std::string> stored;
    };
    struct State {
        std::shared_ptr<CredentialStore> store;
        std::array<Slot, 2> keys;
        bool remember = true;
        std::function<void()> tell_store_failure;
        bool store_failure_told = false;
        void finish_read(Slot& slot, std::optional<std::string> stored);
        void store_key(Slot& slot, const std::string& text);
        // Stores `text`, or deletes the entry for "", unless the store holds it already.
        void keep(Slot& slot, const std::string& text);
        std::weak_ptr<State> self;  // for the store's answers, which may outlive this state
    };

    // Shared with the store's callbacks, which do nothing once this object is gone.
    std::shared_ptr<State> state_;
};

}  // namespace vokra
