#pragma once

#include <memory>
#include <string>

#include "engine/platform/PcmSound.h"

namespace loom {

// MP3 files decoded with Debian's libmpg123 into the mixer's format (16-bit stereo at
// AudioMixer::kRate; mpg123 converts the rate and the channels). Effects are decoded whole,
// music is opened as a stream. A missing, unreadable or non-MP3 file gives null.
class Mp3Decoder {
public:
    static std::shared_ptr<const PcmSound> decodeFile(const std::string& fullPath);
    static std::unique_ptr<PcmStream> openStream(const std::string& fullPath);
};

}  // namespace loom
