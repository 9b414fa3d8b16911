#pragma once
// A sound's samples: 16-bit signed mono at RATE Hz, played once or looped forward over its whole
// length. Buffers are shared (SampleRef); a back end uploads each one once, on its first play,
// and lets go of the upload when the buffer dies.
#include <cstdint>
#include <memory>
#include <vector>

namespace zd {

struct SampleBuffer {
    static constexpr int RATE = 22050;

    std::vector<std::int16_t> samples;
    bool loop = false;

    SampleBuffer() = default;
    explicit SampleBuffer(std::vector<std::int16_t> s, bool looped = false)
        : samples(std::move(s)), loop(looped) {}
    SampleBuffer(const SampleBuffer& o) : samples(o.samples), loop(o.loop) {}
    SampleBuffer& operator=(const SampleBuffer&) = delete;
    ~SampleBuffer();

    double seconds() const { return static_cast<double>(samples.size()) / RATE; }
};

using SampleRef = std::shared_ptr<const SampleBuffer>;

}  // namespace zd
