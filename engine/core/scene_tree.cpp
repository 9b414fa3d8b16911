#include "engine/core/scene_tree.h"

#include <algorithm>

namespace zd {

namespace {

// The spacing of tree-order keys after a renumbering, and the most a new node skips: room for
// about forty halvings between two neighbours before the tree renumbers itself.
constexpr std::uint64_t ORDER_STRIDE = std::uint64_t{1} << 40;

std::size_t subtree_size(const Node* n) {
    std::size_t k = 1;
    for (const auto& c : n->children()) k += subtree_size(c.get());
    return k;
}

}  // namespace

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->order_ = ORDER_STRIDE;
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
    if (!(real_dt >= 0.0)) real_dt = 0.0;
    last_real_dt_ = real_dt;
    real_time_ += real_dt;
    const double game_dt = real_dt * time_scale_;
    accumulator_ += game_dt;
    // A hair of slack so that scaled frames which add up to a whole step run it on time.
    constexpr double SLACK = 1e-9;
    int steps = 0;
    while (accumulator_ >= FIXED_DT - SLACK && steps < MAX_CATCH_UP) {
        accumulator_ = std::max(accumulator_ - FIXED_DT, 0.0);
        run_physics();
        ++steps;
    }
    if (steps == MAX_CATCH_UP && accumulator_ >= FIXED_DT) accumulator_ = 0.0;  // drop the debt
    run_process(game_dt);
    run_timers(game_dt, real_dt);
    flush_deletes();
    ++frame_count_;
}

void SceneTree::step() {
    const double real_dt = step_real_seconds();
    const double game_dt = time_scale_ > 0.0 ? FIXED_DT : 0.0;
    last_real_dt_ = real_dt;
    real_time_ += real_dt;
    if (game_dt > 0.0) run_physics();
    run_process(game_dt);
    run_timers(game_dt, real_dt);
    flush_deletes();
    ++frame_count_;
}

void SceneTree::advance(double seconds) {
    const double end = real_time_ + seconds;
    while (!quit_requested_ && end - real_time_ > 0.5 * step_real_seconds()) step();
}

void SceneTree::run_physics() {
    ++physics_steps_;
    in_physics_ = true;
    physics_step_started.emit();
    physics_list_.walk(
        [](Node* n) {
            if (n->can_process()) n->physics_process(FIXED_DT);
        },
        [](Node* n) {
            if (n->has_physics_) return true;
            n->listed_physics_ = false;
            return false;
        });
    in_physics_ = false;
}

void SceneTree::run_process(double dt) {
    process_list_.walk(
        [dt](Node* n) {
            if (n->can_process()) n->process(dt);
        },
        [](Node* n) {
            if (n->has_process_) return true;
            n->listed_process_ = false;
            return false;
        });
}

void SceneTree::attach(Node* node) {
    assign_orders(node);
    node->propagate_enter(this);
    node->propagate_ready();
}

void SceneTree::assign_orders(Node* node) {
    // The node is its parent's last child: it comes after the last node of its previous
    // sibling's subtree (or after the parent) and before whatever follows the parent's subtree.
    const Node* parent = node->parent_;
    const Node* before = parent;
    if (node->index_ > 0) {
        before = parent->children_[node->index_ - 1].get();
        while (!before->children_.empty()) before = before->children_.back().get();
    }
    std::uint64_t after = UINT64_MAX;
    for (const Node* a = node; a->parent_; a = a->parent_) {
        if (a->index_ + 1 < a->parent_->children_.size()) {
            after = a->parent_->children_[a->index_ + 1]->order_;
            break;
        }
    }
    const std::uint64_t k = subtree_size(node);
    const std::uint64_t stride = std::min((after - before->order_) / (2 * (k + 1)), ORDER_STRIDE);
    if (stride == 0) {
        renumber();
        return;
    }
    std::uint64_t next = before->order_;
    label_subtree(node, next, stride);
}

void SceneTree::label_subtree(Node* node, std::uint64_t& next, std::uint64_t stride) {
    node->order_ = next += stride;
    for (const auto& c : node->children_) label_subtree(c.get(), next, stride);
}

void SceneTree::renumber() {
    const std::uint64_t spacing = std::min(ORDER_STRIDE, UINT64_MAX / (subtree_size(root_.get()) + 2));
    std::uint64_t next = 0;
    label_subtree(root_.get(), next, spacing);
    auto order_of = [](const Node* n) { return n->order_; };
    physics_list_.rekey(order_of);
    process_list_.rekey(order_of);
}

void SceneTree::update_listing(Node* node) {
    if (const bool want = node->steps_physics(); want != node->listed_physics_) {
        if (want) physics_list_.insert(node, node->order_);
        else physics_list_.erase(node, node->order_);
        node->listed_physics_ = want;
    }
    if (const bool want = node->steps_process(); want != node->listed_process_) {
        if (want) process_list_.insert(node, node->order_);
        else process_list_.erase(node, node->order_);
        node->listed_process_ = want;
    }
}

void SceneTree::unlist(Node* node) {
    if (node->listed_physics_) physics_list_.erase(node, node->order_);
    if (node->listed_process_) process_list_.erase(node, node->order_);
    node->listed_physics_ = node->listed_process_ = false;
}

void SceneTree::run_timers(double game_dt, double real_dt) {
    // Timers made by a callback start counting next frame. The scratch lists are taken for the
    // call and handed back, so a callback that steps the tree again gets fresh ones.
    std::vector<Timer> due = std::move(due_timers_);
    due.clear();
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
    due.clear();
    due_timers_ = std::move(due);

    std::vector<FrameCall> calls = std::move(due_calls_);
    calls.clear();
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
    calls.clear();
    due_calls_ = std::move(calls);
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

std::span<Node* const> SceneTree::group_members(const std::string& name) const {
    auto it = groups_.find(name);
    if (it == groups_.end()) return {};
    return it->second;
}

std::size_t SceneTree::group_size(const std::string& name) const { return group(name).size(); }

}  // namespace zd
