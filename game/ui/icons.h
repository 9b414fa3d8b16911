#pragma once
// Portraits of weapons, pets and characters, rendered off screen into textures. A request
// returns its texture at once, blank (transparent) until its render has run, then filled in
// place, so whatever already draws it shows the portrait without being told. Renders run one
// at a time in request order, in a world of their own, one step of the work per frame.
//
// The cache is bounded by what exists: weapon and pet portraits are keyed by catalogue ids (an
// id the catalogue lacks gets a blank texture that is not kept), and character portraits, whose
// keys carry a hash of the look, are kept for the CHARACTER_CAP most recently used keys.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/core/node3d.h"
#include "engine/core/record.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/ui/texture.h"
#include "game/core/service.h"

namespace zd {
class Camera3D;
}

namespace zd::game {

class Icons : public Node, public GlobalService<Icons> {
public:
    static constexpr glm::ivec2 WEAPON_SIZE{256, 160};
    static constexpr glm::ivec2 PET_SIZE{200, 200};
    static constexpr glm::ivec2 CHARACTER_SIZE{220, 260};
    static constexpr glm::ivec2 CLOSE_SIZE{220, 200};
    static constexpr float DEFAULT_YAW = 3.14159265f + 0.5f;
    // Twice every skin, hat, face and back item of the catalogue: a grid of them, and the
    // same grid after a colour change, stay cached together.
    static constexpr std::size_t CHARACTER_CAP = 256;

    // Makes the display-only body of a pet from its catalogue record (no owner); null when the
    // record cannot be built. Until it is set, pet portraits stay blank.
    using PetMaker = std::function<std::unique_ptr<Node3D>(const Record& item)>;

    Icons();
    ~Icons() override;

    ui::TexturePtr weapon(const std::string& id);
    ui::TexturePtr pet(const std::string& id);
    // `key` empty: a key made of the look's and the overrides' hashes, the close-up flag and
    // the yaw.
    ui::TexturePtr character(const Record& look, const Record& overrides = Record::object(),
                             const std::string& key = "", bool close = false, float yaw = DEFAULT_YAW);

    // A hash of a record's content, the same for equal records whatever their key order.
    static std::string record_hash(const Record& r);
    static std::string character_key(const Record& look, const Record& overrides, bool close, float yaw);
    // The turn about the vertical axis that shows a held model side on, barrel to the right.
    static float weapon_turn(const std::string& model);

    PetMaker pet_maker;

    bool busy() const { return staged_ != nullptr || !queue_.empty(); }
    std::size_t queued() const { return queue_.size(); }
    std::size_t cache_size() const { return cache_.size(); }
    bool cached(const std::string& key) const { return cache_.count(key) > 0; }
    // Raised with a job's key when its render is over, whether it gave a portrait or not.
    Signal<const std::string&> finished;

    void process(double dt) override;

private:
    enum class Kind { Weapon, Pet, Character };
    struct Job {
        Kind kind = Kind::Weapon;
        std::string key;
        std::string id;
        Record look, overrides;
        bool close = false;
        float yaw = DEFAULT_YAW;
        ui::TexturePtr tex;
        glm::ivec2 size{0, 0};
    };
    struct Entry {
        ui::TexturePtr tex;
        std::uint64_t used = 0;
        bool portrait_of_look = false;
    };

    ui::TexturePtr request(Job job, bool keyed_by_look);
    void evict_oldest_look();
    // Puts the job's subject and camera into the studio; false when there is nothing to show.
    bool stage(const Job& job);
    bool stage_weapon(const Job& job);
    bool stage_pet(const Job& job);
    void stage_character(const Job& job);
    void render_staged();

    std::map<std::string, Entry> cache_;
    std::deque<Job> queue_;
    std::uint64_t uses_ = 0;
    std::size_t look_entries_ = 0;
    SceneTree studio_;
    std::unique_ptr<Job> staged_;
    Node3D* set_ = nullptr;  // the staged subject, lights and camera, under the studio's root
    Camera3D* camera_ = nullptr;
    Node3D* subject_ = nullptr;
    bool measure_ = false;  // a weapon: frame the camera on the model's bounds before rendering
};

}  // namespace zd::game
