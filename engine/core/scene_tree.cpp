#include "engine/core/scene_tree.h"

#include <algorithm>

namespace zd {

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Leave the tree in order (exit_tree callbacks run while everything is still alive), then
    // destroy children before the tree's own tables go away.
    root_->propagate_exit();
    root_.reset();
}

void SceneTree::frame(double real_dt) {
    if (real_dt < 0.0) real_dt = 0.0;
    last_real_dt_ = real_dt;
    real_time_ += real_dt;
    accumulator_ += real_dt;
    int steps = 0;
    while (accumulator_ >= FIXED_DT && steps < MAX_CATCH_UP) {
        accumulator_ -= FIXED_DT;
        run_physics(FIXED_DT * time_scale_);
        ++steps;
    }
    if (steps == MAX_CATCH_UP && accumulator_ >= FIXED_DT) accumulator_ = 0.0;  // drop the debt
    const double game_dt = real_dt * time_scale_;
    run_process(game_dt);
    run_timers(game_dt, real_dt);
    flush_deletes();
    ++frame_count_;
}

void SceneTree::step() {
    last_real_dt_ = FIXED_DT;
    real_time_ += FIXED_DT;
    run_physics(FIXED_DT * time_scale_);
    const double game_dt = FIXED_DT * time_scale_;
    run_process(game_dt);
    run_timers(game_dt, FIXED_DT);
    flush_deletes();
    ++frame_count_;
}

void SceneTree::advance(double seconds) {
    const auto frames = static_cast<long>(seconds / FIXED_DT + 0.5);
    for (long i = 0; i < frames && !quit_requested_; ++i) step();
}

std::vector<std::pair<Node*, ObjectId>> SceneTree::collect(bool physics) const {
    std::vector<std::pair<Node*, ObjectId>> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->queued_free_) continue;  // a node on its way out takes its subtree with it
        if (physics ? n->wants_physics_process() : n->wants_process()) out.emplace_back(n, n->id());
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

void SceneTree::run_physics(double dt) {
    ++physics_steps_;
    for (auto [node, id] : collect(true)) {
        if (Object::find(id) != node || node->queued_free_ || !node->can_process()) continue;
        node->physics_process(dt);
    }
}

void SceneTree::run_process(double dt) {
    for (auto [node, id] : collect(false)) {
        if (Object::find(id) != node || node->queued_free_ || !node->can_process()) continue;
        node->process(dt);
    }
}

void SceneTree::run_timers(double game_dt, double real_dt) {
    // Timers made by a callback start counting next frame.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (!Object::alive(it->owner)) {
            it = timers_.erase(it);
            continue;
        }
        if (paused_ && !it->run_while_paused) {
            ++it;
            continue;
        }
        it->left -= it->clock == Clock::Game ? game_dt : real_dt;
        if (it->left <= 0.0) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due)
        if (Object::alive(t.owner)) t.fn();

    std::vector<FrameCall> calls;
    for (auto it = frame_calls_.begin(); it != frame_calls_.end();) {
        if (--it->frames <= 0) {
            calls.push_back(std::move(*it));
            it = frame_calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : calls)
        if (Object::alive(c.owner)) c.fn();
}

void SceneTree::after(const Object* owner, double seconds, std::function<void()> fn, Clock clock,
                      bool run_while_paused) {
    timers_.push_back({owner->id(), seconds, clock, run_while_paused, std::move(fn)});
}

void SceneTree::after_frames(const Object* owner, int frames, std::function<void()> fn) {
    frame_calls_.push_back({owner->id(), std::max(frames, 1), std::move(fn)});
}

void SceneTree::queue_delete(Node* node) { delete_queue_.push_back(node->id()); }

void SceneTree::flush_deletes() {
    // A freed node's exit_tree may queue more nodes: loop until the queue is empty.
    while (!delete_queue_.empty()) {
        std::vector<ObjectId> queue;
        queue.swap(delete_queue_);
        for (ObjectId id : queue) {
            auto* node = dynamic_cast<Node*>(Object::find(id));
            if (!node || !node->parent_) continue;  // already gone with an ancestor
            std::unique_ptr<Node> owned = node->parent_->remove_child(node);
        }
    }
}

void SceneTree::group_add(const std::string& group, Node* node) { groups_[group].push_back(node); }

void SceneTree::group_remove(const std::string& group, Node* node) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    std::erase(it->second, node);
    if (it->second.empty()) groups_.erase(it);
}

std::vector<Node*> SceneTree::group(const std::string& name) const {
    auto it = groups_.find(name);
    if (it == groups_.end()) return {};
    std::vector<Node*> out;
    for (Node* n : it->second)
        if (!n->queued_free_) out.push_back(n);
    return out;
}

std::size_t SceneTree::group_size(const std::string& name) const { return group(name).size(); }

}  // namespace zd
