/*
 * Routes input to the controls in the scene tree, keeps their layout, focus, pop-ups and tooltip,
 * and paints them. SDL events enter through feed(), which converts them to layout units and passes
 * them to dispatch(); pointer events then go to the controls under the pointer, key events to the
 * focused control and after it to navigation. Once a frame process() lays out the layers, turns
 * pad actions into the same navigation calls and advances the tooltip. Painting and hit testing
 * walk the same tree in opposite orders, so what is drawn last is hit first. Controls are
 * remembered through weak handles, because handlers may destroy them.
 */
#include "engine/ui/gui.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/binding.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/text_entry.h"

namespace zd::ui {
namespace {

// The Gui that entered the tree last. A Gui clears it only while it is still the current one, so
// an older Gui leaving does not unset its successor.
Gui* g_current = nullptr;

// A transparent sheet under the pop-ups: a press on it closes them.
class PopupCatcher : public Control {
public:
    PopupCatcher() { set_full_rect(); }
    bool gui_input(const InputEvent& ev) override {
        // The release is swallowed along with the press, so neither half of the click reaches what
        // lies below. close_popups() only queues this sheet for deletion, which keeps it alive
        // until the call returns.
        if (ev.type == InputEvent::Type::MouseButton && ev.pressed)
            if (Gui* g = Gui::current()) g->close_popups();
        return ev.type == InputEvent::Type::MouseButton;
    }
};

// Finds the topmost control on each branch, looking through plain nodes. It does not descend into
// a control it finds: the callback deals with that control's own children.
template <class F>
void for_each_top_control(Node* n, F&& f) {
    for (std::size_t i = 0; i < n->child_count(); ++i) {
        Node* c = n->child(i);
        if (dynamic_cast<CanvasLayer*>(c)) continue;  // drawn and laid out in its own turn
        if (auto* ctl = dynamic_cast<Control*>(c))
            f(ctl);
        else
            for_each_top_control(c, f);
    }
}

void collect_layers(Node* n, std::vector<CanvasLayer*>& out) {
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
        // Returning before the recursion means a hidden layer also hides the layers nested in it.
        if (!l->visible()) return;
        out.push_back(l);
    }
    for (std::size_t i = 0; i < n->child_count(); ++i) collect_layers(n->child(i), out);
}

// Appends the hit controls front to back: later siblings first, and children before their parent.
// A child that sticks out of a parent that does not clip can still be hit, and a control that
// ignores the mouse is left out while its children are still tested.
void collect_hits(Control* c, glm::vec2 p, std::vector<Control*>& out) {
    if (!c->visible()) return;
    const bool inside = c->global_rect().contains(p);
    if (c->clip_contents && !inside) return;
    for (std::size_t i = c->child_count(); i-- > 0;)
        if (auto* k = dynamic_cast<Control*>(c->child(i))) collect_hits(k, p, out);
    if (inside && c->mouse_filter() != MouseFilter::Ignore) out.push_back(c);
}

// Parents come before their children, in tree order. This is the order Tab steps through, and a
// hidden control takes its whole subtree out of it.
void collect_focusable(Control* c, std::vector<Control*>& out) {
    if (!c->visible()) return;
    if (c->can_take_focus()) out.push_back(c);
    for (std::size_t i = 0; i < c->child_count(); ++i)
        if (auto* k = dynamic_cast<Control*>(c->child(i))) collect_focusable(k, out);
}

Key key_from_sdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        default:
            return Key::Unknown;
    }
}

int mods_from_sdl(Uint16 m) {
    int out = 0;
    if (m & KMOD_SHIFT) out |= MOD_SHIFT;
    // Ctrl and the GUI key (Command on a Mac) count as one modifier, so shortcuts need a single
    // test.
    if (m & (KMOD_CTRL | KMOD_GUI)) out |= MOD_CTRL;
    if (m & KMOD_ALT) out |= MOD_ALT;
    return out;
}

glm::vec2 dir_vec(Dir d) {
    switch (d) {
        case Dir::Up:
            return {0, -1};
        case Dir::Down:
            return {0, 1};
        case Dir::Left:
            return {-1, 0};
        default:
            return {1, 0};
    }
}

}  // namespace

Gui* Gui::current() {
    return g_current;
}

Gui::Gui() : Node("Gui") {
    set_process_mode(ProcessMode::Always);
    set_physics_process(false);
}

Gui::~Gui() {
    // Covers a Gui destroyed without exit_tree() having run, which would leave the global
    // dangling.
    if (g_current == this) g_current = nullptr;
}

// The pad's own way through menus, unless the program binds these actions itself. Keys move
// focus through key events, so they are left out here.
static void add_pad_navigation(input::Actions& actions) {
    using input::pad_axis;
    using input::pad_button;
    const std::pair<const char*, input::Binding> rows[] = {
        {"ui_up", pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP)},
        {"ui_up", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1)},
        {"ui_down", pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
        {"ui_down", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1)},
        {"ui_left", pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
        {"ui_left", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1)},
        {"ui_right", pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
        {"ui_right", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1)},
        {"ui_accept", pad_button(SDL_CONTROLLER_BUTTON_A)},
        {"ui_cancel", pad_button(SDL_CONTROLLER_BUTTON_B)},
    };
    // The check is made once per action, before its rows are added. ui_up, when unbound, thus gets
    // both the D-pad and the stick, while an action the program has already set up gets neither.
    for (const char* action : {"ui_up", "ui_down", "ui_left", "ui_right", "ui_accept", "ui_cancel"}) {
        if (actions.has_action(action)) continue;
        for (const auto& [name, binding] : rows)
            if (std::string_view(name) == action) actions.add_binding(action, binding);
    }
}

void Gui::enter_tree() {
    g_current = this;
    add_pad_navigation(input::Actions::get());
    App* app = App::current();
    // connected_ keeps a Gui that leaves and re-enters the tree from connecting twice and handling
    // each event twice.
    if (app && !connected_) {
        connected_ = true;
        app->sdl_event.connect(this, [this](const SDL_Event& ev) { feed(ev); });
    }
}

void Gui::exit_tree() {
    if (g_current == this) g_current = nullptr;
}

namespace {
bool overridden(glm::vec2 s) { return s.x > 0 && s.y > 0; }

// Without an app, or while the window has no area, the fallback height equals BASE_HEIGHT and so
// gives a scale of 1.
glm::vec2 window_size() {
    if (App* app = App::current()) {
        const Viewport vp = app->viewport();
        if (vp.width > 0 && vp.height > 0) return {static_cast<float>(vp.width), static_cast<float>(vp.height)};
    }
    return {1280.0f, Gui::BASE_HEIGHT};
}
}  // namespace

float Gui::content_scale() const {
    if (overridden(viewport_override_)) return 1.0f;
    // Tiny or huge windows keep a usable layout.
    return std::clamp(window_size().y / BASE_HEIGHT, 0.5f, 4.0f);
}

// The size in layout units, not window pixels. A window 1920 wide at a scale of 1.5 is laid out
// 1280 wide; feed() divides pointer positions by the same scale, so the two agree. An override is
// already in layout units.
glm::vec2 Gui::viewport_size() const {
    if (overridden(viewport_override_)) return viewport_override_;
    return window_size() / content_scale();
}

std::vector<CanvasLayer*> Gui::layers() const {
    std::vector<CanvasLayer*> out;
    if (tree()) collect_layers(tree()->root(), out);
    // Stable, so layers with equal numbers keep their tree order and the later one counts as being
    // on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layer() < b->layer(); });
    return out;
}

void Gui::update_layout() {
    const Rect screen{{0, 0}, viewport_size()};
    for (CanvasLayer* layer : layers())
        for_each_top_control(layer, [&](Control* c) {
            if (c->visible()) c->apply_layout(c->anchored_rect(screen));
        });
}

void Gui::process(double) {
    // Real seconds: a hit-stop or a slowed game never freezes the caret or tooltips.
    const double dt = tree() ? tree()->last_frame_dt() : 0.0;
    time_ += dt;
    // Retried each frame until the input object exists. The handler reports the verdict feed()
    // left in sdl_used_, so it depends on feed() having seen the same SDL event first.
    if (!input_linked_) {
        if (input::Input* in = input::Input::ptr()) {
            input_linked_ = true;
            in->event.connect(this, [this](input::InputEvent& e) {
                if (sdl_used_) e.handled = true;
            });
        }
    }
    // Runs before navigation, because neighbor() compares the rectangles set here.
    update_layout();
    // A key that already navigated in dispatch_key() may also be bound to one of these actions.
    // Skipping them for this frame keeps one press from moving the focus twice.
    if (!key_navigated_) {
        auto& actions = input::Actions::get();
        if (actions.just_pressed("ui_up")) navigate(Dir::Up);
        if (actions.just_pressed("ui_down")) navigate(Dir::Down);
        if (actions.just_pressed("ui_left")) navigate(Dir::Left);
        if (actions.just_pressed("ui_right")) navigate(Dir::Right);
        if (actions.just_pressed("ui_accept")) accept();
        if (actions.just_pressed("ui_cancel")) cancel();
    }
    key_navigated_ = false;
    update_tooltip(dt);
}

// Walks layers and their top controls backwards, so the result runs from front to back across the
// whole screen. deliver() depends on that order.
std::vector<Control*> Gui::hits(glm::vec2 p) const {
    std::vector<Control*> out;
    const std::vector<CanvasLayer*> ls = layers();
    for (auto it = ls.rbegin(); it != ls.rend(); ++it) {
        std::vector<Control*> tops;
        for_each_top_control(*it, [&](Control* c) { tops.push_back(c); });
        for (auto t = tops.rbegin(); t != tops.rend(); ++t) collect_hits(*t, p, out);
    }
    return out;
}

// Offers the event front to back until a control handles it. A control with the Stop filter that
// declines the event still shields everything behind it except its own ancestors: a wheel turn
// over such a panel can reach the scroll container around it, but not an unrelated button
// underneath.
Gui::Delivery Gui::deliver(const std::vector<Control*>& targets, const InputEvent& ev) {
    Delivery d;
    const Control* stopper = nullptr;
    for (Control* c : targets) {
        if (stopper && !c->is_ancestor_of(stopper)) continue;
        // The handler may destroy its own control. The event then still counts as consumed, but
        // the returned handler is null and cannot be grabbed.
        Weak<Control> alive(c);
        if (c->gui_input(ev)) {
            d.handler = alive.get();
            d.consumed = true;
            return d;
        }
        // If this control is gone, the remaining raw pointers may be gone as well, so none of them
        // is touched.
        if (!alive) break;
        if (!stopper && c->mouse_filter() == MouseFilter::Stop) stopper = c;
    }
    // A Stop control consumes the event even though no control handled it, which keeps it from
    // being reported as unhandled.
    d.consumed = stopper != nullptr;
    return d;
}

bool Gui::dispatch(const InputEvent& ev) {
    const bool used = ev.is_pointer() ? dispatch_pointer(ev) : dispatch_key(ev);
    if (!used) unhandled_input.emit(ev);
    return used;
}

// The new state is stored before the signals go out, so a listener that asks sees the new hover.
// Restarting the timer makes each control wait out the full tooltip delay.
void Gui::set_hover(Control* c) {
    Control* old = hovered_.get();
    if (old == c) return;
    hovered_ = c;
    hide_tooltip();
    hover_time_ = 0.0;
    if (old) old->mouse_exited.emit();
    if (c) c->mouse_entered.emit();
}

bool Gui::dispatch_pointer(const InputEvent& ev) {
    using T = InputEvent::Type;
    InputEvent e = ev;
    // Fills in a missing movement from the last position: from (100, 50) to (104, 50) gives (4,
    // 0). A negative last x leaves the delta as it came.
    if (e.type == T::MouseMove && pointer_.x >= 0 && e.delta == glm::vec2(0.0f)) e.delta = e.pos - pointer_;
    pointer_ = e.pos;
    const std::vector<Control*> under = hits(e.pos);

    if (e.type == T::MouseMove) {
        // Needs a left press that began over a scroll container and has moved past the threshold,
        // so a slightly shaky click stays a click. The button is told of the cancellation and
        // loses the grab; other controls that hold the pointer keep their drag.
        if (left_down_ && !drag_scrolling_ && drag_scroll_ &&
            glm::length(e.pos - press_pos_) > DRAG_THRESHOLD) {
            // A drag that starts on a button (or on nothing that holds the pointer) scrolls.
            Control* g = grab_.get();
            if (!g || dynamic_cast<Button*>(g)) {
                drag_scrolling_ = true;
                if (g) g->pointer_cancelled();
                grab_.reset();
            }
        }
        if (drag_scrolling_) {
            if (auto* sc = dynamic_cast<ScrollContainer*>(drag_scroll_.get())) sc->drag_by(e.delta);
            return true;
        }
        // A control holding the pointer gets the moves even outside its rectangle, and no other
        // control can become hovered meanwhile.
        if (Control* g = grab_.get()) {
            set_hover(g->global_rect().contains(e.pos) ? g : nullptr);
            g->gui_input(e);
            return true;
        }
        set_hover(under.empty() ? nullptr : under.front());
        return deliver(under, e).consumed;
    }

    if (e.type == T::MouseButton) {
        hide_tooltip();
        if (e.button == MOUSE_LEFT) left_down_ = e.pressed;
        if (!e.pressed) {
            drag_scroll_.reset();
            // The release that ends a scroll goes to no control, so it cannot click whatever is
            // now under the pointer.
            if (drag_scrolling_) {
                drag_scrolling_ = false;
                grab_.reset();
                return true;
            }
            if (Control* g = grab_.get()) {
                // Let go before the call, so the handler finds no grab in place if it opens a
                // pop-up or sends further input.
                grab_.reset();
                g->gui_input(e);
                set_hover(under.empty() ? nullptr : under.front());
                return true;
            }
            return deliver(under, e).consumed;
        }
        if (e.button == MOUSE_LEFT) {
            press_pos_ = e.pos;
            drag_scroll_.reset();
            // The list runs front to back, so with nested containers the innermost one scrolls.
            for (Control* c : under)
                if (auto* sc = dynamic_cast<ScrollContainer*>(c)) {
                    drag_scroll_ = sc;
                    break;
                }
        }
        // The handler keeps the pointer until release. The pop-up sheet is exempt from the loss of
        // focus below: its press has just run close_popups(), which may have handed focus back to
        // the pop-up's owner.
        const Delivery d = deliver(under, e);
        if (d.handler && e.button == MOUSE_LEFT) grab_ = d.handler;
        // A press on something that takes no focus takes focus away.
        if (e.button == MOUSE_LEFT && !dynamic_cast<PopupCatcher*>(d.handler) &&
            (!d.handler || d.handler->focus_mode == FocusMode::None))
            set_focus(nullptr);
        return d.consumed;
    }

    // The wheel.
    return deliver(under, e).consumed;
}

bool Gui::dispatch_key(const InputEvent& ev) {
    // The focused control goes first, so it can use arrows, Enter or Escape itself before they
    // navigate. Typed text and releases have no further use here.
    if (Control* f = focused_.get(); f && f->gui_input(ev)) return true;
    if (ev.type != InputEvent::Type::Key || !ev.pressed) return false;
    switch (ev.key) {
        case Key::Escape:
            return cancel();
        case Key::Tab:
            return focus_next((ev.mods & MOD_SHIFT) != 0);
        case Key::Up:
            key_navigated_ = true;
            return navigate(Dir::Up);
        case Key::Down:
            key_navigated_ = true;
            return navigate(Dir::Down);
        case Key::Left:
            key_navigated_ = true;
            return navigate(Dir::Left);
        case Key::Right:
            key_navigated_ = true;
            return navigate(Dir::Right);
        case Key::Enter:
        case Key::Space:
            key_navigated_ = true;
            return accept();
        default:
            return false;
    }
}

// Focus is stored before the signals go out, and focus_by_navigation_ records whether navigate()
// or focus_next() caused the change. Every enclosing scroll container, from the inside out, then
// brings the control into view.
void Gui::set_focus(Control* c) {
    Control* old = focused_.get();
    if (old == c) return;
    focused_ = c;
    focus_by_navigation_ = navigating_;
    if (old) old->focus_exited.emit();
    if (!c) return;
    c->focus_entered.emit();
    for (Node* p = c->parent(); p; p = p->parent())
        if (auto* sc = dynamic_cast<ScrollContainer*>(p)) sc->ensure_visible(c);
}

// Navigation stays within the topmost layer that has something focusable. An open menu with
// buttons therefore keeps the focus from wandering to the screen behind it.
std::vector<Control*> Gui::focus_scope() const {
    const std::vector<CanvasLayer*> ls = layers();
    for (auto it = ls.rbegin(); it != ls.rend(); ++it) {
        std::vector<Control*> out;
        for_each_top_control(*it, [&](Control* c) { collect_focusable(c, out); });
        if (!out.empty()) return out;
    }
    return {};
}

// Picks the lowest score among controls ahead of this one; null when there is none. Moving right
// from a 100x20 control at (0, 0), one of the same size at (120, 0) scores 120. One at (110, 40)
// is nearer ahead, at 110, but its gap of 20 adds 60 and its offset of 40 adds 4, so it loses with
// 174.
Control* Gui::neighbor(const Control* from, Dir d) const {
    if (!from) return nullptr;
    const glm::vec2 dir = dir_vec(d), side{dir.y, dir.x};
    const Rect fr = from->global_rect();
    Control* best = nullptr;
    float best_score = 1e30f;
    for (Control* c : focus_scope()) {
        if (c == from) continue;
        const Rect cr = c->global_rect();
        const glm::vec2 delta = cr.center() - fr.center();
        const float ahead = glm::dot(delta, dir);
        // Centres level with this one, or behind it, are not in that direction at all.
        if (ahead <= 1.0f) continue;
        // The gap between the two rectangles across the direction (0 when they overlap).
        const int ax = side.x != 0 ? 0 : 1;
        const float gap = std::max(0.0f, std::max(cr.pos[ax] - fr.end()[ax], fr.pos[ax] - cr.end()[ax]));
        const float score = ahead + gap * 3.0f + std::abs(delta[ax]) * 0.1f;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

bool Gui::navigate(Dir d) {
    navigating_ = true;
    const bool moved = navigate_step(d);
    navigating_ = false;
    return moved;
}

bool Gui::navigate_step(Dir d) {
    Control* f = focused_.get();
    const std::vector<Control*> scope = focus_scope();
    // Focus may also sit on a control outside the scope, for example behind a menu that has just
    // opened. It then restarts inside the scope; with an empty scope it is cleared.
    if (!f || std::find(scope.begin(), scope.end(), f) == scope.end()) {
        // Nothing focused in the active layer: start at its first button.
        Control* first = nullptr;
        for (Control* c : scope)
            if (dynamic_cast<Button*>(c)) {
                first = c;
                break;
            }
        if (!first && !scope.empty()) first = scope.front();
        set_focus(first);
        return first != nullptr;
    }
    // The control may use the direction itself, in which case the focus stays.
    if (f->navigate_input(d)) return true;
    Control* n = neighbor(f, d);
    if (!n) return false;
    set_focus(n);
    return true;
}

bool Gui::focus_next(bool backward) {
    const std::vector<Control*> scope = focus_scope();
    if (scope.empty()) return false;
    const auto it = std::find(scope.begin(), scope.end(), focused_.get());
    std::size_t i = 0;
    if (it != scope.end()) {
        const std::size_t at = static_cast<std::size_t>(it - scope.begin());
        // Wraps at both ends. Adding the size first keeps the unsigned index from going below
        // zero: with three controls, back from 0 is (0 + 3 - 1) % 3 = 2.
        i = backward ? (at + scope.size() - 1) % scope.size() : (at + 1) % scope.size();
    } else if (backward) {
        i = scope.size() - 1;
    }
    navigating_ = true;
    set_focus(scope[i]);
    navigating_ = false;
    return true;
}

bool Gui::accept() {
    Control* f = focused_.get();
    // A control can be hidden while it has the focus, and must not be triggered then.
    return f && f->is_visible_in_tree() && f->accept_input();
}

// Only closing pop-ups counts as using the input. Otherwise listeners are told and false is
// returned, so Escape still goes out through unhandled_input.
bool Gui::cancel() {
    if (has_popup()) {
        close_popups();
        return true;
    }
    cancel_requested.emit();
    return false;
}

CanvasLayer* Gui::popup_layer() {
    if (!popup_layer_) {
        auto* l = add<CanvasLayer>(layers::POPUP);
        l->set_name("Popups");
        popup_layer_ = l;
    }
    return popup_layer_.get();
}

// A pop-up that was hidden or freed on its own stays in the list until close_popups(), so being
// listed does not mean being open.
bool Gui::has_popup() const {
    return std::any_of(popups_.begin(), popups_.end(), [](const Weak<Control>& p) {
        Control* c = p.get();
        return c && c->visible() && !c->is_queued_for_deletion();
    });
}

// The sheet is added before the pop-up, so the pop-up is painted over it and hit first. A second
// pop-up shares the sheet and replaces the remembered owner. The layer owns the pop-up; the
// returned pointer does not.
Control* Gui::open_popup(std::unique_ptr<Control> popup, Control* owner) {
    popup_owner_ = owner;
    CanvasLayer* layer = popup_layer();
    if (!catcher_ || catcher_->is_queued_for_deletion()) catcher_ = layer->add<PopupCatcher>();
    Control* p = static_cast<Control*>(layer->add_child(std::move(popup)));
    popups_.push_back(p);
    return p;
}

void Gui::close_popups() {
    Control* f = focused_.get();
    for (Weak<Control>& w : popups_) {
        if (Control* p = w.get()) {
            // Focus inside a closing pop-up returns to the owner, or to nothing if the owner is
            // gone.
            if (f && p->is_ancestor_of(f)) set_focus(popup_owner_.get());
            // Hidden now, freed at the frame's end: the closing press may come from inside.
            p->hide();
            p->queue_free();
        }
    }
    popups_.clear();
    if (Control* c = catcher_.get()) {
        c->hide();
        c->queue_free();
    }
    catcher_.reset();
}

void Gui::hide_tooltip() {
    if (Control* t = tooltip_.get()) {
        t->hide();
        t->queue_free();
    }
    tooltip_.reset();
}

void Gui::update_tooltip(double dt) {
    Control* h = hovered_.get();
    // No tooltip comes up, and no time is counted, while the left button is held.
    if (!h || h->tooltip.empty() || left_down_) return;
    hover_time_ += dt;
    if (tooltip_ || hover_time_ < TOOLTIP_DELAY) return;
    auto* panel = popup_layer()->add<PanelContainer>();
    StyleBox s;
    s.bg = {0.05f, 0.07f, 0.14f, 0.95f};
    s.set_radius(6).set_border(1, {1, 1, 1, 0.2f}).set_margin(8, 5);
    panel->set_style("panel", s);
    // Keeps the panel itself out of hits(), so it does not take the hover from the control it
    // describes.
    panel->set_mouse_filter(MouseFilter::Ignore);
    auto* label = panel->add<Label>(h->tooltip);
    label->set_font_size(14);
    // Measured only now, when the label and its font size are in place.
    const glm::vec2 need = panel->min_size(), vp = viewport_size();
    glm::vec2 at = pointer_ + glm::vec2(12, 20);
    // Keeps the tooltip on screen: 200 wide in a view of 1280, with the pointer at 1200, it moves
    // from 1212 to 1080. The inner max holds the upper bound at zero for a tooltip larger than the
    // view.
    at = glm::clamp(at, glm::vec2(0.0f), glm::max(glm::vec2(0.0f), vp - need));
    panel->set_rect(at, need);
    tooltip_ = panel;
}

// Drops the control without emitting any exit signals.
void Gui::forget(const Control* c) {
    if (focused_.get() == c) focused_.reset();
    if (hovered_.get() == c) hovered_.reset();
    if (grab_.get() == c) grab_.reset();
}

void Gui::feed(const SDL_Event& ev) {
    sdl_used_ = false;
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            const float k = 1.0f / content_scale();
            InputEvent e = InputEvent::move({ev.motion.x * k, ev.motion.y * k},
                                            (ev.motion.state & SDL_BUTTON_LMASK) != 0);
            e.delta = {ev.motion.xrel * k, ev.motion.yrel * k};
            e.mods = mods_;
            sdl_used_ = dispatch(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const float k = 1.0f / content_scale();
            InputEvent e = InputEvent::click({ev.button.x * k, ev.button.y * k}, ev.type == SDL_MOUSEBUTTONDOWN,
                                             ev.button.button);
            e.mods = mods_;
            // Only presses are kept from the game. Releases pass, so an action held when the
            // pointer moved onto a control can still end.
            sdl_used_ = dispatch(e) && e.pressed;
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(ev.wheel.y);
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // The wheel acts at the last known pointer position. A flipped direction is undone
            // first, so the sign has one meaning.
            sdl_used_ = dispatch(InputEvent::wheel(pointer_, y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Updated on releases too, before the break, because mouse events carry these
            // modifiers as well.
            mods_ = mods_from_sdl(ev.key.keysym.mod);
            if (ev.type == SDL_KEYUP) break;  // releases always reach the actions: none stays held
            InputEvent key = InputEvent::key_press(key_from_sdl(ev.key.keysym.sym), mods_);
            key.scancode = ev.key.keysym.scancode;
            // While a text entry has the focus, each key press counts as used, even one it
            // ignored, so typing does not trigger game actions.
            sdl_used_ = dispatch(key) ||
                        dynamic_cast<TextEntry*>(focused()) != nullptr;
            break;
        }
        case SDL_TEXTINPUT:
            dispatch(InputEvent::typed(ev.text.text));
            break;
        default:
            break;
    }
}

namespace {

// Opacity multiplies down the tree: 0.5 inside 0.5 paints at 0.25, and zero skips the whole
// subtree. Hit testing looks only at visibility, so a fully transparent control can still be
// pressed.
void paint_control(Control* c, Canvas& canvas, float parent_opacity) {
    if (!c->visible()) return;
    const float opacity = parent_opacity * c->opacity();
    if (opacity <= 0.0f) return;
    const Rect r = c->global_rect();
    canvas.push_transform(r.pos);
    canvas.set_opacity(opacity);
    canvas.begin_part(c);
    c->draw(canvas);
    if (c->on_draw) {
        c->on_draw(canvas);
        // The callback may have changed the canvas opacity.
        canvas.set_opacity(opacity);
    }
    // Pushed while the control's transform is active, since the rectangle is local. The clip
    // covers the children and draw_over(), but not the control's own drawing above.
    if (c->clip_contents) canvas.push_clip({{0, 0}, r.size});
    // Children place themselves by their global rectangles, so the parent's offset must be gone
    // before they are painted.
    canvas.pop_transform();
    for (std::size_t i = 0; i < c->child_count(); ++i)
        if (auto* k = dynamic_cast<Control*>(c->child(i))) paint_control(k, canvas, opacity);
    canvas.push_transform(r.pos);
    canvas.set_opacity(opacity);
    // Part 1 keeps this second pass distinct from the body drawn under the same control.
    canvas.begin_part(c, 1);
    c->draw_over(canvas);
    canvas.pop_transform();
    if (c->clip_contents) canvas.pop_clip();
}

}  // namespace

// Later top controls are painted over earlier ones, the reverse of the order in hits().
void paint_layer(CanvasLayer* layer, Canvas& canvas) {
    for_each_top_control(layer, [&](Control* c) { paint_control(c, canvas, 1.0f); });
}

}  // namespace zd::ui
