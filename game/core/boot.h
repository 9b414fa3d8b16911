#pragma once
// Creates the global services under the tree's root, in the order they depend on each other.
namespace zd {
class Node;
class Renderer;
namespace ui {
class CanvasLayer;
class Gui;
class UiRenderer;
}  // namespace ui
}  // namespace zd

namespace zd::game {

void install_services(Node* root);

// What the program puts under the tree's root: the 3D renderer, the interface and its renderer,
// the services, and the layer the screens are shown on.
struct ProgramNodes {
    Renderer* renderer = nullptr;
    ui::Gui* gui = nullptr;
    ui::UiRenderer* ui_renderer = nullptr;
    ui::CanvasLayer* screens = nullptr;
};
ProgramNodes install_program(Node* root);

}  // namespace zd::game
