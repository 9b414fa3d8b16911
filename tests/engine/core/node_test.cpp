/*
 * Builds small scene trees and checks what nodes go through in them: enter and exit order,
 * deferred freeing, weak handles, groups, moves to another parent and stepping under pause. Nodes
 * belong to their parent through unique_ptr, while the tests keep plain pointers, so a node queued
 * for freeing may be read until the next tree.step() and not after it.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace zd {
namespace {

// Points at the log of the running NodeTest; null between tests, so a Logged node must not get a
// callback then.
std::vector<std::string>* g_log = nullptr;

// Writes its tree callbacks to the shared log, so one list shows their order across nodes.
class Logged : public Node {
public:
    explicit Logged(std::string n) : Node(std::move(n)) {}
    void enter_tree() override { g_log->push_back("enter " + name()); }
    void ready() override { g_log->push_back("ready " + name()); }
    void exit_tree() override { g_log->push_back("exit " + name()); }
    void physics_process(double) override { g_log->push_back("step " + name()); }
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(NodeTest, EnterParentFirstReadyChildrenFirstExitChildrenFirst) {
    SceneTree tree;
    auto parent = std::make_unique<Logged>("p");
    // Added while the parent is off the tree, so no callback runs until add_child below hooks up
    // the whole subtree.
    parent->add<Logged>("c1");
    parent->add<Logged>("c2");
    Node* p = tree.root()->add_child(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c1", "enter c2", "ready c1", "ready c2", "ready p"}));
    log.clear();
    p->queue_free();
    EXPECT_TRUE(p->is_inside_tree()) << "freed only at the end of the frame";
    tree.step();
    // A node queued for freeing no longer steps, nor do its children.
    EXPECT_EQ(log, (std::vector<std::string>{"exit c2", "exit c1", "exit p"}));
}

TEST_F(NodeTest, WeakHandleTurnsNullWhenNodeIsFreed) {
    SceneTree tree;
    auto* n = tree.root()->add<Node>("n");
    Weak<Node> w(n);
    EXPECT_EQ(w.get(), n);
    n->queue_free();
    tree.step();
    EXPECT_EQ(w.get(), nullptr);
}

TEST_F(NodeTest, WeakHandleStaysNullWhenANewObjectTakesTheFreedPlace) {
    std::vector<Weak<Node>> gone;
    for (int i = 0; i < 50; ++i) {
        auto n = std::make_unique<Node>();
        // n dies at the end of each pass, so the handle is already stale and the next node may
        // take the same memory.
        gone.emplace_back(n.get());
    }
    std::vector<std::unique_ptr<Node>> fresh;
    for (int i = 0; i < 50; ++i) fresh.push_back(std::make_unique<Node>());
    for (const auto& w : gone) EXPECT_EQ(w.get(), nullptr);
    for (const auto& n : fresh) EXPECT_EQ(Object::find(n->id()), n.get());
    EXPECT_EQ(Object::find(0), nullptr);
    EXPECT_EQ(Object::find(~ObjectId{0}), nullptr);
}

TEST_F(NodeTest, GroupsFollowTreeMembership) {
    SceneTree tree;
    auto detached = std::make_unique<Node>("x");
    detached->add_to_group("loot");
    EXPECT_EQ(tree.group_size("loot"), 0u);
    Node* x = tree.root()->add_child(std::move(detached));
    auto* y = tree.root()->add<Node>("y");
    y->add_to_group("loot");
    EXPECT_EQ(tree.group("loot"), (std::vector<Node*>{x, y}));
    // The tree gives ownership back here; holding it in back keeps x alive, so x leaves the group
    // by leaving the tree, not by being freed.
    std::unique_ptr<Node> back = tree.root()->remove_child(x);
    EXPECT_EQ(tree.group("loot"), (std::vector<Node*>{y}));
    y->queue_free();
    EXPECT_EQ(tree.group_size("loot"), 0u) << "a node queued for freeing no longer counts";
}

TEST_F(NodeTest, ReparentKeepsNodeAlive) {
    SceneTree tree;
    auto* a = tree.root()->add<Node>("a");
    auto* b = tree.root()->add<Node>("b");
    auto* c = a->add<Node>("c");
    Weak<Node> wc(c);
    c->reparent(b);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(a->child_count(), 0u);
    EXPECT_TRUE(wc);
    a->reparent(a);  // onto itself: ignored
    b->reparent(c);  // under its own child: ignored
    EXPECT_EQ(a->parent(), tree.root());
    EXPECT_EQ(b->parent(), tree.root());
}

TEST_F(NodeTest, ProcessModesUnderPause) {
    SceneTree tree;
    struct Counter : Node {
        int steps = 0;
        void process(double) override { ++steps; }
    };
    auto* pausable = tree.root()->add<Counter>();
    auto* always = tree.root()->add<Counter>();
    always->set_process_mode(ProcessMode::Always);
    auto* inherits = always->add<Counter>();
    auto* when_paused = tree.root()->add<Counter>();
    when_paused->set_process_mode(ProcessMode::WhenPaused);
    tree.set_paused(true);
    // The paused step runs always, inherits and when_paused; the second runs pausable, always and
    // inherits. That makes 1, 2, 2 and 1 steps.
    tree.step();
    tree.set_paused(false);
    tree.step();
    EXPECT_EQ(pausable->steps, 1);
    EXPECT_EQ(always->steps, 2);
    EXPECT_EQ(inherits->steps, 2);
    EXPECT_EQ(when_paused->steps, 1);
}

}  // namespace zd
