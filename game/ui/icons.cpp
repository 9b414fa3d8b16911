/*
 * Renders icons of weapons, pets and character looks in a small off-screen scene. A request
 * returns a shared texture at once, blank at first, and queues a job that later fills that same
 * texture, so holders need not ask again. process() alternates between two steps: stage() builds a
 * scene for one job, and the next call has render_staged() draw it and tear it down. The scene
 * pointers are valid only between those steps. The cache is keyed by string, and just the
 * character portraits in it are capped, the least recently used going first.
 */
#include "game/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/record_io.h"
#include "engine/core/rng.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/actors/character.h"
#include "game/combat/weapon_models.h"
#include "game/core/db.h"

namespace zd::game {
namespace {

constexpr float PI = 3.14159265358979f;
// An orthographic look from a long way off: a narrow field of view whose view spans the same
// width at the model.
constexpr float WEAPON_FOV = 6.0f;

Image blank(glm::ivec2 size) {
    Image img;
    img.width = size.x;
    img.height = size.y;
    // Four zero bytes a pixel make the image fully transparent. The cast comes first so the whole
    // product is computed in std::size_t.
    img.rgba.assign(static_cast<std::size_t>(size.x) * size.y * 4, 0);
    return img;
}

// Walks the subtree and joins the mesh boxes in world space, so the subject's turn is included.
// The first box replaces the initial one instead of merging with it, which would pull the default
// box into the result; `any` stays false when no mesh is found.
void merge_bounds(Node* n, Aabb& box, bool& any) {
    if (auto* mi = dynamic_cast<MeshInstance3D*>(n); mi && mi->mesh) {
        const Aabb b = mi->mesh->aabb().transformed(mi->global_transform());
        if (any) box.merge(b);
        else box = b;
        any = true;
    }
    for (std::size_t i = 0; i < n->child_count(); ++i) merge_bounds(n->child(i), box, any);
}

}  // namespace

Icons::Icons() { set_name("Icons"); }
Icons::~Icons() = default;

std::string Icons::record_hash(const Record& r) {
    // Sorted keys: equal records hash alike whatever order their keys came in.
    const nlohmann::json sorted = nlohmann::json::parse(dump_record(r));
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a64(sorted.dump())));
    return buf;
}

std::string Icons::character_key(const Record& look, const Record& overrides, bool close, float yaw) {
    char buf[96];
    // Framing and yaw are part of the key because they change the picture. Yaw counts to three
    // decimals, so 0.5001 and 0.5004 share an icon. The buffer holds even the longest finite
    // float: 38 characters before the yaw and at most 44 for it.
    std::snprintf(buf, sizeof buf, "c_%s_%s_%d_%.3f", record_hash(look).c_str(), record_hash(overrides).c_str(),
                  close ? 1 : 0, yaw);
    return buf;
}

float Icons::weapon_turn(const std::string& model) {
    if (model == "overwatch") return 0.3f;
    for (const char* m : {"bow", "core", "bandage", "medkit", "shield_small", "shield_potion"})
        if (model == m) return -0.6f;
    // The camera looks along the z axis, so a quarter turn lays a model built along z across the
    // picture.
    return -PI / 2;
}

ui::TexturePtr Icons::weapon(const std::string& id) {
    // An unknown id gets a new blank texture on each call. It is neither cached nor queued, so
    // `finished` does not fire for it.
    if (!Db::get().has_item(id)) return std::make_shared<ui::Texture>(blank(WEAPON_SIZE));
    Job job;
    job.kind = Kind::Weapon;
    job.key = "w_" + id;
    job.id = id;
    job.size = WEAPON_SIZE;
    return request(std::move(job), false);
}

ui::TexturePtr Icons::pet(const std::string& id) {
    if (!Db::get().has_item(id)) return std::make_shared<ui::Texture>(blank(PET_SIZE));
    Job job;
    job.kind = Kind::Pet;
    job.key = "p_" + id;
    job.id = id;
    job.size = PET_SIZE;
    return request(std::move(job), false);
}

ui::TexturePtr Icons::character(const Record& look, const Record& overrides, const std::string& key, bool close,
                                float yaw) {
    Job job;
    job.kind = Kind::Character;
    // A key given by the caller skips the hashing, but must then differ for each look, framing and
    // yaw: a cache hit returns the first picture made under that key without comparing anything
    // else.
    job.key = key.empty() ? character_key(look, overrides, close, yaw) : key;
    job.look = look;
    job.overrides = overrides.is_object() ? overrides : Record::object();
    job.close = close;
    job.yaw = std::isfinite(yaw) ? yaw : DEFAULT_YAW;
    job.size = close ? CLOSE_SIZE : CHARACTER_SIZE;
    return request(std::move(job), true);
}

ui::TexturePtr Icons::request(Job job, bool keyed_by_look) {
    // Jobs still in the queue are found here too, so repeated requests for a key share one texture
    // and one render. Each hit takes a new use number, which marks the entry as the most recent.
    if (auto it = cache_.find(job.key); it != cache_.end()) {
        it->second.used = ++uses_;
        return it->second.tex;
    }
    // Making room before the insert keeps the number of cached looks within CHARACTER_CAP.
    if (keyed_by_look && look_entries_ >= CHARACTER_CAP) evict_oldest_look();
    job.tex = std::make_shared<ui::Texture>(blank(job.size));
    cache_[job.key] = {job.tex, ++uses_, keyed_by_look};
    if (keyed_by_look) ++look_entries_;
    // Taken before the job is moved into the queue, which leaves job.tex empty.
    ui::TexturePtr tex = job.tex;
    queue_.push_back(std::move(job));
    return tex;
}

void Icons::evict_oldest_look() {
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.portrait_of_look && (oldest == cache_.end() || it->second.used < oldest->second.used)) oldest = it;
    if (oldest == cache_.end()) return;
    // Holders keep their blank texture; a new request renders it afresh.
    const std::string key = oldest->first;
    // The key was copied because erasing the entry destroys the string it came from, and the queue
    // is still searched for it.
    cache_.erase(oldest);
    // A job still waiting would render into a texture the cache no longer hands out. One already
    // staged has left the queue and finishes as usual.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&key](const Job& j) { return j.key == key; }),
                 queue_.end());
    --look_entries_;
}

void Icons::process(double /*dt*/) {
    // One step of work a frame: render what was staged last frame, or stage the next job.
    if (staged_) {
        render_staged();
        return;
    }
    // Jobs that cannot be staged are passed over within the same call, so they cost no frame of
    // their own. Two good jobs take four calls: stage, render, stage, render.
    while (!queue_.empty()) {
        auto job = std::make_unique<Job>(std::move(queue_.front()));
        queue_.pop_front();
        if (stage(*job)) {
            staged_ = std::move(job);
            return;
        }
        // Nothing to show: the texture stays blank.
        finished.emit(job->key);
    }
}

bool Icons::stage(const Job& job) {
    set_ = studio_.root()->add<Node3D>("IconSet");
    auto* env = set_->add<WorldEnvironment>();
    env->environment.sky_enabled = false;
    // Zero alpha leaves the picture transparent around the subject.
    env->environment.background = Color(0, 0, 0, 0);
    env->environment.ambient_color = Color(0.75f, 0.78f, 0.9f, 1);
    env->environment.ambient_energy = 0.7f;
    auto* sun = set_->add<DirectionalLight3D>();
    sun->set_rotation({-35.0f * PI / 180.0f, -30.0f * PI / 180.0f, 0.0f});
    sun->energy = 1.3f;
    camera_ = set_->add<Camera3D>();
    // Reset for each job, or a pet or portrait after a weapon would lose its fixed camera to the
    // measured one.
    measure_ = false;
    bool ok = true;
    switch (job.kind) {
        case Kind::Weapon: ok = stage_weapon(job); break;
        case Kind::Pet: ok = stage_pet(job); break;
        case Kind::Character: stage_character(job); break;
    }
    if (!ok) {
        // The half-built set goes, and the pointers into it are cleared with it, so the next job
        // starts from an empty studio.
        studio_.root()->remove_child(set_);
        set_ = nullptr;
        camera_ = nullptr;
        subject_ = nullptr;
    }
    return ok;
}

bool Icons::stage_weapon(const Job& job) {
    const Record& item = Db::get().get_item(job.id);
    const Record stats = item.contains("stats") ? item["stats"] : Record::object();
    // An item without a model name is built under its own id.
    const std::string model = rec_str(stats, "model", job.id);
    auto built = WeaponModels::build(model, Color::from_hex(rec_str(stats, "color", "#ffffff"), Color(1, 1, 1, 1)),
                                     static_cast<int>(rec_int(item, "rarity", 0)));
    if (!built) return false;
    subject_ = static_cast<Node3D*>(set_->add_child(std::move(built)));
    subject_->set_rotation({0.0f, weapon_turn(model), 0.0f});
    // Framing is left to render_staged(), which fits the camera to the turned model's bounds.
    measure_ = true;
    return true;
}

bool Icons::stage_pet(const Job& job) {
    // The maker has to be set before the first pet job is processed: without it the job ends
    // blank, and that blank stays cached under the pet's key.
    if (!pet_maker) return false;
    auto body = pet_maker(Db::get().get_item(job.id));
    if (!body) return false;
    subject_ = static_cast<Node3D*>(set_->add_child(std::move(body)));
    subject_->set_rotation({0.0f, PI + 0.6f, 0.0f});
    camera_->fov = 30.0f;
    camera_->set_position({0.0f, 0.75f, 2.6f});
    camera_->look_at({0.0f, 0.5f, 0.0f});
    return true;
}

void Icons::stage_character(const Job& job) {
    auto body = std::make_unique<Character>();
    body->updates = false;
    body->apply_look(job.look, job.overrides);
    subject_ = static_cast<Node3D*>(set_->add_child(std::move(body)));
    subject_->set_rotation({0.0f, job.yaw, 0.0f});
    // With fov taken as the vertical angle, as render_staged() does, the close view spans about
    // 0.9 units of height around 1.55, and the full view about 2.2 around 0.92.
    if (job.close) {
        camera_->fov = 26.0f;
        camera_->set_position({0.0f, 1.62f, 1.9f});
        camera_->look_at({0.0f, 1.55f, 0.0f});
    } else {
        camera_->fov = 28.0f;
        camera_->set_position({0.0f, 1.0f, 4.4f});
        camera_->look_at({0.0f, 0.92f, 0.0f});
    }
}

void Icons::render_staged() {
    const Job& job = *staged_;
    if (measure_) {
        Aabb box;
        bool any = false;
        merge_bounds(subject_, box, any);
        const glm::vec3 c = any ? box.center() : glm::vec3(0.0f);
        const glm::vec3 s = any ? box.size() : glm::vec3(0.0f);
        const float extent = std::max({s.x, 1.5f * s.y, 0.7f * s.z});
        // The margin is a quarter of the extent, and the floor of 0.3 keeps the distance above
        // zero for a tiny or meshless model. In a picture twice as wide as tall, a model 1.0 wide,
        // 0.4 high and 0.2 deep gives across 1.25, tall 0.625 and dist about 5.96.
        const float across = std::max(1.25f * extent, 0.3f);
        const float tall = across * job.size.y / job.size.x;
        const float dist = 0.5f * tall / std::tan(0.5f * WEAPON_FOV * PI / 180.0f);
        camera_->fov = WEAPON_FOV;
        // The clip planes bracket the model by four view widths either way. The near one must stay
        // positive for a perspective view.
        camera_->near = std::max(0.05f, dist - 4.0f * across);
        camera_->far = dist + 4.0f * across;
        camera_->set_position(c + glm::vec3(0.0f, 0.0f, dist));
        camera_->look_at(c);
    }
    // Without a drawing renderer, or with an empty result, the texture stays blank, yet the job
    // still counts as finished.
    if (Renderer* r = Renderer::current(); r && r->drawing()) {
        Image img = r->render_to_image(set_, camera_, job.size.x, job.size.y);
        if (!img.empty()) job.tex->set_image(std::move(img));
    }
    studio_.root()->remove_child(set_);
    set_ = nullptr;
    camera_ = nullptr;
    subject_ = nullptr;
    // `job` refers into staged_, so the key is copied before the reset. Emitting last means a
    // handler that requests more icons finds the studio already cleared.
    const std::string key = job.key;
    staged_.reset();
    finished.emit(key);
}

}  // namespace zd::game
