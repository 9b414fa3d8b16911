/*
 * Constructs label nodes with both kinds of processing off, optionally with text.
 */
#include "engine/render/label3d.h"

namespace zd {

Label3D::Label3D() : VisualInstance3D("Label3D") {
    set_process(false);
    set_physics_process(false);
}

Label3D::Label3D(std::string t) : Label3D() { text = std::move(t); }

}  // namespace zd
