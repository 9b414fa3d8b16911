#pragma once
// The catalogue, a fresh profile in a temporary folder, the economy and the account service,
// with the local date held fixed, for tests of the game's logic on the profile.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/economy.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/net/account.h"
#include "support/temp_dir.h"

namespace zd::game::test {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Progress::fake_today("2026-03-14");
        db = tree.root()->add<Db>();
        save = tree.root()->add<Save>(dir.file("save.json"));
        save->load_game();
        economy = tree.root()->add<Economy>();
        tree.root()->add<Account>();
    }
    void TearDown() override { Progress::fake_today(""); }

    // Whether the profile file was written since the last call (it is removed to tell).
    bool wrote() {
        const bool exists = os::exists(save->path());
        if (exists) os::remove_file(save->path());
        return exists;
    }
    void make_admin() {
        save->data["account"]["token"] = "t0ken";
        save->data["account"]["admin"] = true;
    }

    zd::test::TempDir dir;
    SceneTree tree;
    Db* db = nullptr;
    Save* save = nullptr;
    Economy* economy = nullptr;
};

}  // namespace zd::game::test
