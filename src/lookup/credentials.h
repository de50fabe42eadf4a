#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// The name under which the application's entries live in the desktop's credential store.
inline constexpr const char* CREDENTIAL_SERVICE = "vokra-ja";

// The desktop's credential store: entries under fixed names. Every operation answers later, on
// the GUI thread, or never when the store does not answer (a locked keyring that waits for its
// password), so nobody may wait for an answer.
class CredentialStore {
public:
    using ReadDone = std::function<void(std::optional<std::string> secret)>;  // nothing: absent or unreadable
    using WriteDone = std::function<void(bool ok)>;

    virtual ~CredentialStore() = default;

    virtual void read(const std::string& entry, ReadDone done) = 0;
    virtual void store(const std::string& entry, const std::string& secret, WriteDone done = nullptr) = 0;
    virtual void remove(const std::string& entry, WriteDone done = nullptr) = 0;
};

}  // namespace vokra
