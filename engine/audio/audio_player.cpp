/*
 * Starts a positional play from the node's current settings and, while it sounds, sends the
 * position again only when the transform version has changed.
 */
#include "engine/audio/audio_player.h"

namespace zd {

void AudioPlayer3D::play() {
    PlaySettings s;
    s.positional = true;
    s.position = global_position();
    s.unit_size = unit_size;
    s.max_distance = max_distance;
    sent_version_ = transform_version();
    start(s);
}

void AudioPlayer3D::process(double) {
    if (transform_version() == sent_version_ || !playing()) return;
    sent_version_ = transform_version();
    AudioServer::get().set_position(voice(), global_position());
}

}  // namespace zd
