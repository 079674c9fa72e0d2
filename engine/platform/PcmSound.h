#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loom {

// A whole sound in memory as the mixer plays it: 16-bit stereo frames at the mixer's rate,
// left and right interleaved. Effects are decoded into one once.
struct PcmSound {
    std::vector<int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// A track read piece by piece while it plays (music is streamed, not kept whole).
class PcmStream {
public:
    virtual ~PcmStream() = default;
    // Up to `frames` stereo frames into `out`; fewer only at the end of the track, 0 past it.
    virtual std::size_t read(int16_t* out, std::size_t frames) = 0;
    // Back to the first frame; false when the track cannot be read again.
    virtual bool rewind() = 0;
};

}  // namespace loom
