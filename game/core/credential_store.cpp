#include "game/core/credential_store.h"

#include "engine/core/log.h"
#include "engine/core/record_io.h"
#include "engine/os/files.h"

namespace zd::game {

CredentialStore::CredentialStore(std::string profile_path) : path_(std::move(profile_path) + ".credentials") {}

std::string CredentialStore::token() const {
    auto text = os::read_file(path_);
    if (!text) return "";
    const Record doc = parse_record(*text);
    return rec_str(doc, "token");
}

bool CredentialStore::set_token(const std::string& token) {
    if (token.empty()) {
        if (os::exists(path_)) os::remove_file(path_);
        return true;
    }
    Record doc = Record::object();
    doc["token"] = token;
    if (!os::write_private_file_atomic(path_, dump_record(doc))) {
        log_line("Could not store the sign-in credentials.");
        return false;
    }
    return true;
}

}  // namespace zd::game
