#include "engine/ui/control.h"

#include "engine/app/app.h"

namespace zd::ui {

Control::Control() {
    set_process(false);
    set_physics_process(false);
}

void Control::set_anchors(float l, float t, float r, float b) {
    anchor_[0] = l;
    anchor_[1] = t;
    anchor_[2] = r;
    anchor_[3] = b;
}

void Control::set_offsets(float l, float t, float r, float b) {
    offset_[0] = l;
    offset_[1] = t;
    offset_[2] = r;
    offset_[3] = b;
}

void Control::set_full_rect() {
    set_anchors(0, 0, 1, 1);
    set_offsets(0, 0, 0, 0);
}

void Control::set_rect(glm::vec2 pos, glm::vec2 size) {
    set_anchors(0, 0, 0, 0);
    set_offsets(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
}

Rect Control::global_rect() const {
    Rect parent_rect;
    if (auto* p = dynamic_cast<const Control*>(parent())) {
        parent_rect = p->global_rect();
    } else if (App* app = App::current()) {
        const Viewport vp = app->viewport();
        parent_rect.size = {static_cast<float>(vp.width), static_cast<float>(vp.height)};
    } else {
        parent_rect.size = {1280.0f, 720.0f};
    }
    const glm::vec2 tl = parent_rect.pos + parent_rect.size * glm::vec2(anchor_[0], anchor_[1]) +
                         glm::vec2(offset_[0], offset_[1]);
    const glm::vec2 br = parent_rect.pos + parent_rect.size * glm::vec2(anchor_[2], anchor_[3]) +
                         glm::vec2(offset_[2], offset_[3]);
    return {tl, br - tl};
}

bool Control::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const Control*>(n); c && !c->visible_) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible()) return false;
    }
    return is_inside_tree();
}

float Control::effective_opacity() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n)) a *= c->opacity_;
    return a;
}

void Button::press() {
    if (!disabled) pressed.emit();
}

Button* find_button_by_text(Node* root, const std::string& text) {
    if (!root) return nullptr;
    if (auto* b = dynamic_cast<Button*>(root); b && b->text == text && !b->disabled && b->is_visible_in_tree())
        return b;
    for (std::size_t i = 0; i < root->child_count(); ++i)
        if (Button* b = find_button_by_text(root->child(i), text)) return b;
    return nullptr;
}

}  // namespace zd::ui
