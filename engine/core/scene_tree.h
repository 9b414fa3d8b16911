#pragma once
// The scene tree: the root node, groups, the global time scale, pause, one-shot timers and
// deferred calls, and the frame loop. One frame is:
//   1. fixed steps: as many as the game time owes (real time x time scale, the fraction carried
//      over; at most MAX_CATCH_UP, so a stall never becomes a spiral); each is exactly FIXED_DT
//      of simulated time: `physics_step_started`, then physics_process in tree order;
//   2. process(dt) in tree order, dt = real frame time x time scale;
//   3. timers that came due, then calls deferred to this frame's end;
//   4. nodes released with queue_free leave the tree and are destroyed.
// The time scale (hit-stop, slow motion) changes how many steps run per real second, never the
// length of a step. Drawing happens after frame() returns. Headless runs call step(): one whole
// fixed step and one frame, on a virtual clock, as fast as the CPU allows.
// The steps visit only nodes that step: two lists in tree order, kept as nodes enter and leave.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/step_list.h"

namespace zd {

enum class Clock {
    Game,  // follows the global time scale
    Real,  // wall (or virtual) seconds, whatever the time scale
};

class SceneTree {
public:
    static constexpr double FIXED_DT = 1.0 / 60.0;
    static constexpr int MAX_CATCH_UP = 8;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }

    // One frame of `real_dt` seconds (see the header note).
    void frame(double real_dt);
    // Exactly one fixed step and a frame of FIXED_DT game time: the headless and test stepping.
    // The virtual real clock moves by the real time that step takes at the time scale
    // (step_real_seconds()). At a time scale of 0 no step runs and the frame lasts FIXED_DT of
    // real time.
    void step();
    // Steps headless frames until `seconds` of real (virtual) time have passed.
    void advance(double seconds);
    // The real time one fixed step takes at the present time scale (FIXED_DT at 0).
    double step_real_seconds() const { return time_scale_ > 0.0 ? FIXED_DT / time_scale_ : FIXED_DT; }

    double time_scale() const { return time_scale_; }
    void set_time_scale(double scale) { time_scale_ = scale < 0.0 ? 0.0 : scale; }
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }

    // Seconds of real (virtual) time since the tree was made, and frames stepped.
    double real_time() const { return real_time_; }
    std::uint64_t ticks_msec() const { return static_cast<std::uint64_t>(real_time_ * 1000.0); }
    std::uint64_t frame_count() const { return frame_count_; }
    std::uint64_t physics_step_count() const { return physics_steps_; }
    double last_frame_dt() const { return last_real_dt_; }
    // Seconds of simulated time: FIXED_DT for every fixed step run.
    double sim_time() const { return static_cast<double>(physics_steps_) * FIXED_DT; }
    // How far game time has run towards the next fixed step, 0..1 (drawing blends by it).
    double physics_fraction() const { return accumulator_ / FIXED_DT; }
    // True while the fixed step's callbacks run (nodes moved then blend when drawn).
    bool in_physics_step() const { return in_physics_; }

    // Whether anything draws this tree's frames (a window). Without it nothing needs to pose or
    // animate what only the eye sees; gameplay never depends on it.
    bool drawn() const { return drawn_; }
    void set_drawn(bool on) { drawn_ = on; }

    // Raised at the start of every fixed step, before any node steps (input latches its
    // per-step presses here).
    Signal<> physics_step_started;

    // Calls `fn` once after `seconds` on `clock`, unless `owner` is gone by then. With
    // `run_while_paused` false the countdown holds while the tree is paused.
    void after(const Object* owner, double seconds, std::function<void()> fn,
               Clock clock = Clock::Game, bool run_while_paused = true);
    // Calls `fn` at the end of the frame `frames` frames from now (1 = this frame's end).
    void after_frames(const Object* owner, int frames, std::function<void()> fn);
    // Calls `fn` at the end of this frame.
    void call_deferred(const Object* owner, std::function<void()> fn) {
        after_frames(owner, 1, std::move(fn));
    }

    // Nodes in `group` that are in the tree, in the order they joined it.
    std::vector<Node*> group(const std::string& name) const;
    // The same nodes without a copy, those queued for freeing included (a per-step scan reads
    // them in place and skips those); valid until the group next changes.
    std::span<Node* const> group_members(const std::string& name) const;
    std::size_t group_size(const std::string& name) const;

    // How many nodes the fixed steps and the frames visit.
    std::size_t physics_node_count() const { return physics_list_.size(); }
    std::size_t process_node_count() const { return process_list_.size(); }

    // Set by the program when it should stop (quit requested).
    bool quit_requested() const { return quit_requested_; }
    int exit_status() const { return exit_status_; }
    void quit(int status = 0) {
        quit_requested_ = true;
        exit_status_ = status;
    }

private:
    friend class Node;
    void queue_delete(Node* node);
    void group_add(const std::string& group, Node* node);
    void group_remove(const std::string& group, Node* node);
    // A node (with its subtree) joined a parent that is in this tree.
    void attach(Node* node);
    void assign_orders(Node* node);
    void renumber();
    // Keys for `node` and its subtree in tree order: `next` plus `stride`, and so on.
    static void label_subtree(Node* node, std::uint64_t& next, std::uint64_t stride);
    void update_listing(Node* node);
    void unlist(Node* node);

    void run_physics();
    void run_process(double dt);
    void run_timers(double game_dt, double real_dt);
    void flush_deletes();

    struct Timer {
        ObjectId owner;
        double left;
        Clock clock;
        bool run_while_paused;
        std::function<void()> fn;
    };
    struct FrameCall {
        ObjectId owner;
        int frames;
        std::function<void()> fn;
    };

    std::unique_ptr<Node> root_;
    std::map<std::string, std::vector<Node*>> groups_;
    std::vector<ObjectId> delete_queue_;
    std::vector<Timer> timers_;
    std::vector<FrameCall> frame_calls_;
    std::vector<Timer> due_timers_;        // reused each frame, so frames allocate nothing
    std::vector<FrameCall> due_calls_;
    StepList physics_list_, process_list_;
    double time_scale_ = 1.0;
    bool paused_ = false;
    bool in_physics_ = false;
    bool drawn_ = false;
    double accumulator_ = 0.0;
    double real_time_ = 0.0;
    double last_real_dt_ = 0.0;
    std::uint64_t frame_count_ = 0;
    std::uint64_t physics_steps_ = 0;
    bool quit_requested_ = false;
    int exit_status_ = 0;
};

}  // namespace zd
