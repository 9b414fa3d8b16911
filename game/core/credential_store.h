#pragma once
// Where the account's sign-in token lives instead of the profile: a file beside the profile,
// readable and writable by its owner only, one per profile file, never read or written through
// a link. The token is never printed.
#include <string>

namespace zd::game {

class CredentialStore {
public:
    // The credentials that belong to the profile at `profile_path`.
    explicit CredentialStore(std::string profile_path);

    // The stored token, "" when none is stored.
    std::string token() const;
    // Stores the token; "" removes the entry. False when it could not be written.
    bool set_token(const std::string& token);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zd::game
