/*
 * Keeps one token in a small JSON-like record beside the profile, reading the file afresh on each
 * request and replacing it whole on each store. Failures are logged without the token.
 */
#include "game/core/credential_store.h"

#include "engine/core/log.h"
#include "engine/core/record_io.h"
#include "engine/os/files.h"

namespace zd::game {
namespace {
constexpr std::size_t MAX_BYTES = 64u << 10;
}

CredentialStore::CredentialStore(std::string profile_path) : path_(std::move(profile_path) + ".credentials") {}

std::string CredentialStore::token() const {
    const os::FileText file = os::read_regular_file(path_, MAX_BYTES, false);
    if (file.status == os::ReadStatus::Refused) logf("Could not read the sign-in credentials ({}).", file.why);
    // A missing file also ends here, but silently; only a refused read is logged.
    if (file.status != os::ReadStatus::Ok) return "";
    const Record doc = parse_record(file.text);
    return rec_str(doc, "token");
}

bool CredentialStore::set_token(const std::string& token) {
    if (token.empty()) {
        // Having no file already counts as success, so clearing twice is harmless.
        if (!os::exists(path_) || os::remove_file(path_)) return true;
        log_line("Could not remove the sign-in credentials.");
        return false;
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
