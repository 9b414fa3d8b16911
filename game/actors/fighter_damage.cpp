// Damage intake, the credit for damage dealt, death, the dead step and respawn.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/actors/match_link.h"
#include "game/combat/ability.h"
#include "game/combat/damage.h"
#include "game/combat/weapon.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/net/net.h"

namespace zd::game {
namespace {

const Color HEALTH_HIT{1.0f, 0.25f, 0.25f};
const Color SHIELD_HIT{0.3f, 0.6f, 1.0f};
const Color PHOENIX{1.0f, 0.6f, 0.2f};
const Color HEAD_NUMBER{1.0f, 0.85f, 0.3f};

Record point_record(const glm::vec3& p) {
    return Record::array({p.x, p.y, p.z});
}

// The peer that drives `f` from afar, when this peer serves it; 0 otherwise.
int remote_owner(const Fighter& f) {
    // An id of 1 or less gives 0 before the network is asked, so callers can test the result and
    // use it as the peer to send to in one go.
    if (f.net_owner <= 1) return 0;
    const Net* net = Net::ptr();
    return net && net->is_server() ? f.net_owner : 0;
}

}  // namespace

// A negative ctf_team means no team, so whoever else is alive is hostile. On a team, a fighter
// with a negative number is hostile too, since its number differs.
bool Fighter::is_hostile_to(const Fighter& other) const {
    return &other != this && other.alive && (ctf_team < 0 || other.ctf_team != ctf_team);
}

// Works in a fixed order: refuse, scale, drain shield then health, tell the listeners, credit the
// attacker, and last settle revival or death. With the rules at 1 and a reduction of 0.2, a hit of
// 50 becomes 40; a shield of 30 takes 30 of it, health loses 10 and dealt is 40.
DamageResult Fighter::take_damage(double amount, Node* source, const glm::vec3& point,
                                  const DamageOptions& opt) {
    DamageResult result;
    // NaN and infinity are turned away here because either would stay in hp and shield for good. A
    // tech hit passes through invulnerability, but not through death.
    if (!alive || !std::isfinite(amount) || amount <= 0.0 || (invuln_t > 0.0 && !opt.tech)) return result;
    Fighter* attacker = dynamic_cast<Fighter*>(source);
    // A fighter's own blast still hurts it, but without an attacker there is no credit, no thorns
    // and no team check that would cancel it.
    if (attacker == this) attacker = nullptr;
    if (attacker && ctf_team >= 0 && attacker->ctf_team == ctf_team) return result;
    // Comes after the team check, so a dead teammate's late shot is still refused, while a dead
    // enemy's shot hurts but earns nothing.
    if (attacker && !attacker->alive) attacker = nullptr;

    // The two reductions add up before the clamp: 0.6 and 0.5 are held at 0.9, so at least a tenth
    // of the hit gets through. A negative sum counts as 0 and does not enlarge the hit.
    const double reduction = std::clamp(shield_bubble_reduction + resist_extra, 0.0, 0.9);
    amount *= rule(RuleKey::dmg_out) * rule(RuleKey::dmg_in) * (1.0 - reduction);
    if (opt.storm) amount *= rule(RuleKey::storm_dmg);

    double shield_part = 0.0;
    double rest = amount;
    if (!opt.ignore_shield && shield > 0.0) {
        shield_part = std::min(shield, rest);
        shield -= shield_part;
        rest -= shield_part;
    }
    // Leaves 1 health: with hp 30, a rest of 50 is cut to 29. The inner max keeps a fighter below
    // 1 health from being healed by a negative rest.
    if (opt.nonlethal) rest = std::min(rest, std::max(0.0, hp - 1.0));
    hp -= rest;
    // Taken after the nonlethal cut but not cut to the health that was left, so 50 on a bare 10
    // health counts as 50 dealt.
    const double dealt = shield_part + rest;
    result.dealt = dealt;
    result.head = opt.head;
    if (tree()) last_damage_time = tree()->sim_time();
    // Hits without a live attacker leave the earlier name in place.
    if (attacker) last_source = attacker;

    const double knock = opt.knock * rule(RuleKey::knockback);
    if (knock > 0.0 && glm::length(opt.dir) > 0.01f) {
        const auto k = static_cast<float>(knock);
        // The push runs along the ground, and the lift is 35% of it, up to 9. A knock of 20 gives
        // 20 sideways and 7 up; the lift stops growing at about 26.
        apply_knockback(safe_normalize(flat(opt.dir)) * k + glm::vec3(0.0f, std::min(k * 0.35f, 9.0f), 0.0f));
    }
    // Stuns don't add up; the one with the longer time left wins.
    if (opt.stun > 0.0) stun_t = std::max(stun_t, opt.stun);

    if (!opt.silent) {
        if (const int peer = remote_owner(*this)) {
            const glm::vec3 from = attacker ? attacker->global_position() : global_position();
            Net::get().send_event_to(peer, "hurt", Record{{"pos", point_record(from)}, {"amt", dealt}});
        }
        damage_feedback(dealt, shield_part, rest, point, attacker);
    }

    // Listeners run before death is settled, so they can see hp at or below 0 while alive is still
    // true.
    damaged.emit(dealt, source, point);
    // The index and the fresh size keep this walk valid if a callback adds a gadget, where the
    // iterators of a range loop could be left dangling.
    for (std::size_t i = 0; i < gadgets.size(); ++i) gadgets[i]->on_owner_damaged(dealt, source);
    for (Weapon* w : slots)
        if (w) w->on_owner_damaged(dealt, source);

    const double thorns = rule(RuleKey::thorns);
    if (attacker && thorns > 0.0 && !opt.thorns && dealt > 0.0) {
        DamageOptions back;
        // The thorns mark stops the returned hit from being returned again, which would go back
        // and forth between two thorny fighters. With thorns at 0.25, 40 dealt sends back 10,
        // before the attacker's own scaling.
        back.silent = back.tech = back.thorns = true;
        attacker->take_damage(dealt * thorns, nullptr, attacker->global_position() + glm::vec3(0, 1, 0),
                              back);
    }
    // The kill is judged before die() runs, and a waiting pet revival rules it out, so a hit the
    // pet undoes brings no kill reward.
    if (attacker) attacker->on_dealt_damage(dealt, *this, hp <= 0.0 && !pet_revive_ready, opt.head, opt);

    // The revival lifts hp to 40, so the next test fails and result.killed stays unset. The tests
    // are made afresh because the callbacks above may have changed hp or alive.
    if (hp <= 0.0 && pet_revive_ready && alive) revive_by_pet();
    if (hp <= 0.0) {
        hp = 0.0;
        result.killed = true;
        die(attacker);
    }
    return result;
}

void Fighter::damage_feedback(double dealt, double shield_part, double hp_part, const glm::vec3& point,
                              Fighter* attacker) {
    flinch_side_ = -flinch_side_;
    // Small hits such as storm or burn ticks play no flinch, and a body mode keeps its own pose.
    if (dealt > 3.0 && body_mode().empty()) {
        static const Record LEFT{{"side", -1.0}}, RIGHT{{"side", 1.0}};
        play_clip("flinch", 0.35, flinch_side_ < 0.0f ? LEFT : RIGHT);
    }
    cancel_emote();
    if (Sfx* sfx = Sfx::ptr()) {
        // The shield sound needs the shield to have taken the whole hit; the burst below turns
        // blue when it took any part.
        if (shield_part > 0.0 && hp_part <= 0.0)
            sfx->play_at("shield_hit", global_position());
        else
            sfx->play_at("hurt", global_position(), is_player ? 0.0 : -4.0);
    }
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->burst(point, shield_part > 0.0 ? SHIELD_HIT : HEALTH_HIT, 6, 3.0, 0.14, 0.3, -5.0);
    if (!is_player) return;
    fx->player_hurt.emit(attacker ? attacker->global_position() : global_position(), dealt);
    // 18 damage shakes by 0.3; below about 5 the shake stays at 0.08, and from 30 on at 0.5.
    fx->shake(std::clamp(dealt / 60.0, 0.08, 0.5));
    fx->rumble(0.3, 0.5, 0.15);
}

// Called while alive is still true, so collision, slots and body mode need no restoring. Clearing
// the flag first makes it work once per arming.
void Fighter::revive_by_pet() {
    pet_revive_ready = false;
    hp = 40.0;
    invuln_t = 2.0;
    const glm::vec3 at = global_position() + glm::vec3(0, 1, 0);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("level_up", global_position(), 2.0);
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->ring(at, PHOENIX, 6.0, 0.7, false);
    fx->burst(at, Color(2.0f, 1.2f, 0.4f), 30, 6.0, 0.3, 0.8, -2.0);
    if (!is_player) return;
    fx->show_banner("SECOND CHANCE", "Your Phoenix saved you!", PHOENIX);
    fx->flash(PHOENIX, 0.4, 0.5);
}

// Called by the victim's take_damage before the victim dies, so its position and height still
// describe the body that was hit.
void Fighter::on_dealt_damage(double amount, Fighter& victim, bool killed, bool head, const DamageOptions&) {
    damage_dealt += amount;
    // A player driven from another peer gets the result as an event; the local effects further
    // down need is_player.
    if (const int peer = remote_owner(*this)) {
        const glm::vec3 p = victim.global_position() + glm::vec3(0.0f, victim.body_height(), 0.0f);
        Net::get().send_event_to(peer, "hit",
                                 Record{{"k", killed}, {"h", head}, {"a", amount}, {"p", point_record(p)}});
    }
    const double lifesteal = rule(RuleKey::lifesteal);
    if (lifesteal > 0.0) heal(amount * lifesteal);
    if (Weapon* w = current_weapon()) w->on_damage_dealt(amount, victim, killed, head);
    if (is_player) {
        if (Fx* fx = Fx::ptr()) {
            fx->hit_confirmed.emit(killed, head, amount);
            fx->damage_number(victim.global_position() + glm::vec3(0.0f, victim.body_height(), 0.0f), amount,
                              head ? HEAD_NUMBER : Color(1, 1, 1, 1), head);
            fx->rumble(0.0, 0.2, 0.06);
        }
        if (Sfx* sfx = Sfx::ptr()) {
            if (killed)
                sfx->play("kill", -2.0);
            else
                sfx->play(head ? "headshot" : "hit_marker", -4.0);
        }
    }
    if (!killed) return;
    ++kills;
    if (const double h = rule(RuleKey::kill_heal); h > 0.0) heal(h);
    if (const double s = rule(RuleKey::kill_shield); s > 0.0) add_shield(s);
}

void Fighter::die(Fighter* killer) {
    if (!alive) return;
    // Set before anything else is told, so a hit or a second die() started by the callbacks below
    // returns at once.
    alive = false;
    clear_movement_override();
    power_mode.clear();
    set_body_mode("dead");
    // With no layer, the corpse is not found by queries that filter on layers; respawn puts LAYER
    // back.
    set_collision_layer(0);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("die", global_position());
    if (Fx* fx = Fx::ptr())
        fx->burst(global_position() + glm::vec3(0, 1, 0), Color(1, 1, 1, 0.9f), 14, 5.0, 0.3, 0.6, -4.0);
    // The spilled loot reads the slots, so it comes before the weapons hear of the death.
    if (MatchLink* m = match()) m->drop_items_of(*this);
    for (std::size_t i = 0; i < gadgets.size(); ++i) gadgets[i]->on_owner_died();
    for (Weapon* w : slots)
        if (w) w->on_owner_died();
    for (std::size_t i = 0; i < abilities.size(); ++i) abilities[i]->on_owner_died();
    if (flag(RuleKey::explosive_kills) && tree()) {
        const glm::vec3 at = global_position() + glm::vec3(0, 1, 0);
        if (Fx* fx = Fx::ptr()) fx->explosion(at, EXPLOSIVE_KILL_RADIUS);
        // The blast is credited to the killer, who may be null. It cannot hurt this fighter again,
        // as take_damage refuses the dead.
        Damage::explode(*tree(), at, EXPLOSIVE_KILL_RADIUS, EXPLOSIVE_KILL_DAMAGE, killer);
    }
    died.emit(*this, killer);
}

void Fighter::update_dead(double dt) {
    const auto toward_zero = [dt](float v) {
        // Sliding slows by 20 per second, so a body moving at 6 stops in 0.3 seconds.
        const auto step = static_cast<float>(20.0 * dt);
        return v > 0.0f ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
    };
    velocity.x = toward_zero(velocity.x);
    velocity.z = toward_zero(velocity.z);
    if (!is_on_floor()) velocity.y -= static_cast<float>(GRAVITY * dt);
    // A corpse at rest on ground that nothing has changed would move nowhere: most of a
    // battle royale's fighters lie dead for most of it, and their sweeps cost more than the
    // living ones' moves.
    if (!corpse_at_rest()) {
        move_and_slide(dt);
        // Rest also needs each contact to be with a body that does not move by itself; a lift or a
        // vehicle could carry the corpse off without changing the layout.
        const bool resting = velocity == glm::vec3(0.0f) && is_on_floor() &&
                             std::ranges::all_of(slide_collisions(), [](const physics::SlideCollision& c) {
                                 const physics::Body* b = c.collider.get();
                                 return b && !b->moves_by_itself();
                             });
        // The all-ones value marks "not at rest", so the sweep runs again next step.
        rest_layout_ = resting && world() ? world()->layout_revision() : ~0ull;
        rest_transform_ = transform_version();
    }
    if (!character) return;
    character->speed = 0.0f;
    character->grounded = true;
    character->set_rotation(glm::vec3(0.0f, face_yaw, 0.0f));
}

// Wakes the corpse when it has speed, when the world's layout changes, or when something else has
// moved it since the last sweep.
bool Fighter::corpse_at_rest() const {
    return rest_layout_ != ~0ull && velocity == glm::vec3(0.0f) && world() &&
           world()->layout_revision() == rest_layout_ && transform_version() == rest_transform_;
}

void Fighter::respawn(const glm::vec3& position, float yaw) {
    alive = true;
    hp = max_hp;
    shield = 0.0;
    set_collision_layer(LAYER);
    stun_t = 0.0;
    power_mode.clear();
    clear_movement_override();
    phase = Phase::GROUND;
    on_bus = false;
    if (character) character->set_visible(true);
    set_body_mode("");
    set_global_position(position);
    // Without this the body would be drawn gliding from the place of death to the new one.
    reset_interpolation();
    velocity = glm::vec3(0.0f);
    // A leftover fall speed could set off the bounce rule on the first ground step.
    fall_speed_ = 0.0;
    face_yaw = yaw;
    // Facing and aim are set together, so the first step does not turn the fighter back to its old
    // aim.
    intents.aim_yaw = yaw;
    invuln_t = 2.5;
    // Empties the hotbar through set_slot, which releases each weapon; gadgets and abilities are
    // left as they are.
    for (int i = 0; i < HOTBAR; ++i)
        if (slots[static_cast<std::size_t>(i)]) set_slot(i, nullptr);
    selected = 0;
}

void Fighter::take_storm_damage(double amount) {
    DamageOptions opt;
    // Silent spares a steady drain the flinch, sound and hurt event of each tick; the local player
    // gets a faint shake instead.
    opt.storm = opt.silent = true;
    take_damage(amount, nullptr, global_position() + glm::vec3(0, 1, 0), opt);
    if (is_player)
        if (Fx* fx = Fx::ptr()) fx->shake(0.05);
}

}  // namespace zd::game
