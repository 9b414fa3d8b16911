// The fixed step and the frame: their order, which nodes they visit, their lengths under the
// time scale, and that stepping allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/scene_tree.h"
#include "support/alloc_count.h"

namespace zd {
namespace {

// The log of the running StepOrder test; null outside one, so Stepper nodes belong in that fixture
// only.
std::vector<std::string>* g_steps = nullptr;

// Logs both callbacks with a prefix, so a step and a frame of the same node stay apart in one
// list.
struct Stepper : Node3D {
    explicit Stepper(std::string n) : Node3D(std::move(n)) {}
    void physics_process(double) override { g_steps->push_back("step " + name()); }
    void process(double) override { g_steps->push_back("frame " + name()); }
};

class StepOrder : public ::testing::Test {
protected:
    void SetUp() override { g_steps = &log; }
    void TearDown() override { g_steps = nullptr; }
    std::vector<std::string> log;
    // Picks the entries of one kind and cuts the prefix: for "step", "step a0" gives "a0" and
    // "frame a0" is left out.
    std::vector<std::string> names(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
        return out;
    }
};

TEST_F(StepOrder, ParentBeforeChildrenChildrenInTheOrderAdded) {
    // Built out of order on purpose: later children of earlier nodes, a subtree made off the
    // tree and added whole, idle plain nodes in between.
    SceneTree tree;
    auto* a = tree.root()->add<Stepper>("a");
    auto* b = tree.root()->add<Stepper>("b");
    auto* b1 = b->add<Stepper>("b1");
    // The idle node logs nothing, but its child must still come at its place, before a1.
    a->add<Node>("idle")->add<Stepper>("a0");
    auto c = std::make_unique<Stepper>("c");
    c->add<Stepper>("c1")->add<Stepper>("c11");
    c->add<Stepper>("c2");
    tree.root()->add_child(std::move(c));
    a->add<Stepper>("a1");
    b1->add<Stepper>("b11");
    b->add<Stepper>("b2");
    const std::vector<std::string> want{"a", "a0", "a1", "b", "b1", "b11", "b2", "c", "c1", "c11", "c2"};
    tree.step();
    EXPECT_EQ(names("step"), want);
    EXPECT_EQ(names("frame"), want);
    log.clear();
    // Moved and re-added nodes take their new place.
    tree.root()->find_child("c1")->reparent(a);
    // c1 becomes the last child of a and takes c11 along, so both now step before b.
    tree.step();
    EXPECT_EQ(names("step"), (std::vector<std::string>{"a", "a0", "a1", "c1", "c11", "b", "b1", "b11", "b2", "c", "c2"}));
}

TEST_F(StepOrder, ManyInsertionsAtOnePlaceKeepTheOrder) {
    // Each new child goes between the same two neighbours, which forces the tree to renumber.
    SceneTree tree;
    auto* first = tree.root()->add<Node>("first");
    tree.root()->add<Stepper>("last");
    std::vector<std::string> want;
    Node* at = first;
    for (int i = 0; i < 200; ++i) {
        // Goes one level deeper each time: the new node is a child of the previous one and stands
        // between it and "last".
        at = at->add<Stepper>(std::to_string(i));
        want.push_back(std::to_string(i));
    }
    want.push_back("last");
    tree.step();
    EXPECT_EQ(names("step"), want);
}

TEST_F(StepOrder, ChangesDuringAStep) {
    // Added during a step: steps from the next one. Removed or freed by an earlier node: not
    // stepped, nor its subtree.
    SceneTree tree;
    // Changes the tree from inside its own step. It comes first among the root's children, so the
    // others have not stepped yet when it acts.
    struct Meddler : Stepper {
        using Stepper::Stepper;
        Node* victim = nullptr;
        Node* freed = nullptr;
        void physics_process(double dt) override {
            Stepper::physics_process(dt);
            // gone ends with this statement, so the victim is destroyed in mid-step, while freed
            // below stays in the tree until the frame ends.
            if (victim) std::unique_ptr<Node> gone = victim->parent()->remove_child(victim);
            if (freed) freed->queue_free();
            // Both are dead by the next step, so the pointers must not be used twice.
            victim = freed = nullptr;
            // The first step leaves m, freed and kept, 3 children, so one is added. The second
            // step adds another, which does not step yet; hence a single "new" in the list.
            if (parent()->child_count() < 5) parent()->add<Stepper>("new");
        }
    };
    auto* m = tree.root()->add<Meddler>("m");
    m->victim = tree.root()->add<Stepper>("victim");
    m->freed = tree.root()->add<Stepper>("freed");
    m->freed->add<Stepper>("freed child");
    tree.root()->add<Stepper>("kept");
    tree.step();
    EXPECT_EQ(names("step"), (std::vector<std::string>{"m", "kept"}));
    log.clear();
    tree.step();
    EXPECT_EQ(names("step"), (std::vector<std::string>{"m", "kept", "new"}));
}

TEST(StepLists, OnlyNodesThatStepAreVisited) {
    SceneTree tree;
    // 20000 nodes without step callbacks, which must not show up in the counts below.
    for (int i = 0; i < 10000; ++i) tree.root()->add<Node3D>()->add<Node>();
    int count = 0;
    struct Counter : Node {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void physics_process(double) override { ++*n; }
    };
    auto* counter = tree.root()->add<Counter>(&count);
    tree.step();  // the first visit tells which classes step
    EXPECT_EQ(tree.physics_node_count(), 1u);
    EXPECT_EQ(tree.process_node_count(), 0u);
    // Off for the middle step, so 2 of the 3 steps count.
    counter->set_physics_process(false);
    tree.step();
    counter->set_physics_process(true);
    tree.step();
    EXPECT_EQ(count, 2);
}

struct ScaleCase {
    double scale;
    int frames_per_second;
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, StepsStayOneSixtiethAndRunMoreOrLessOften) {
    const ScaleCase c = GetParam();
    SceneTree tree;
    struct Probe : Node {
        std::vector<double> steps;
        double frames = 0.0;
        void physics_process(double dt) override { steps.push_back(dt); }
        void process(double dt) override { frames += dt; }
    };
    auto* p = tree.root()->add<Probe>();
    tree.set_time_scale(c.scale);
    for (int i = 0; i < c.frames_per_second * 4; ++i) tree.frame(1.0 / c.frames_per_second);  // 4 s
    const double steps_per_second = static_cast<double>(p->steps.size()) / 4.0;
    // Over 4 s one step more or less shifts the rate by 0.25, so 0.26 allows just one.
    EXPECT_NEAR(steps_per_second, 60.0 * c.scale, 0.26) << "the fraction carries over";
    // Compared exactly: the scale changes how often steps run, not their length. At 0.5 and 60
    // frames a second a step runs about every second frame.
    for (double dt : p->steps) ASSERT_EQ(dt, SceneTree::FIXED_DT);
    EXPECT_NEAR(tree.sim_time(), p->steps.size() * SceneTree::FIXED_DT, 1e-12);
    EXPECT_NEAR(p->frames, 4.0 * c.scale, 1e-9) << "frames get game time";
    EXPECT_NEAR(tree.real_time(), 4.0, 1e-9);

    // Headless stepping runs whole steps; the virtual real clock takes their real length.
    SceneTree headless;
    auto* q = headless.root()->add<Probe>();
    headless.set_time_scale(c.scale);
    headless.advance(1.0);
    // A whole number of steps can miss the asked time by half a step, hence 0.51.
    EXPECT_NEAR(static_cast<double>(q->steps.size()), 60.0 * c.scale, 0.51);
    for (double dt : q->steps) ASSERT_EQ(dt, SceneTree::FIXED_DT);
}

// At 2.0 a frame owes two steps; at 144 frames a second it owes 60 / 144, about 0.42, so more than
// half of the frames run none.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.0, 60}, ScaleCase{0.5, 60}, ScaleCase{0.05, 60},
                                           ScaleCase{2.0, 60}, ScaleCase{1.0, 144}, ScaleCase{0.5, 30}));

TEST(TimeScale, DrawingBlendsByTheGameTimeOwed) {
    SceneTree tree;
    tree.set_time_scale(0.05);
    for (int i = 0; i < 30; ++i) tree.frame(SceneTree::FIXED_DT);  // one and a half steps owed
    EXPECT_EQ(tree.physics_step_count(), 1u);
    EXPECT_NEAR(tree.physics_fraction(), 0.5, 1e-6);
}

TEST(StepAllocations, SteadySteppingAllocatesNothing) {
    SceneTree tree;
    // Does in each step what could allocate: moves a node, emits a signal and starts a timer.
    struct Walker : Node3D {
        Node3D* limb = nullptr;
        Signal<int> moved;
        void enter_tree() override {
            Node3D::enter_tree();
            // Entering the tree again must not add a second limb.
            if (!limb) limb = add<Node3D>();
            moved.connect(this, [](int) {});
        }
        void physics_process(double dt) override {
            set_position(position() + glm::vec3(static_cast<float>(dt), 0, 0));
            moved.emit(1);
            // With no delay the timer is due at once, so timers do not pile up over the steps.
            tree()->after(this, 0.0, [] {});
        }
        void process(double dt) override { limb->set_rotation({0, static_cast<float>(dt), 0}); }
    };
    for (int i = 0; i < 100; ++i) tree.root()->add<Walker>()->add<Node3D>()->add<Node3D>();
    // Two steps before counting let lists and buffers reach their lasting size.
    tree.step();
    tree.step();
    const test::AllocCount allocs;
    for (int i = 0; i < 60; ++i) tree.step();
    EXPECT_EQ(allocs.count(), 0u);
}

}  // namespace
}  // namespace zd
