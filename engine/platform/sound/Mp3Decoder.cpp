/*
 * Wraps libmpg123 so that a file comes out as 16-bit stereo frames at the mixer's rate. `openFile`
 * hands over a decoder only once its output format is confirmed; `decodeFile` then drains it into
 * memory, while `openStream` keeps it open behind a `PcmStream` and decodes as `read` is called.
 */
#include "engine/platform/sound/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

#include "engine/platform/AudioMixer.h"

namespace loom {

namespace {

// Two bytes a sample times two channels: 4 bytes a frame.
const std::size_t kBytesPerFrame = sizeof(int16_t) * AudioMixer::kChannels;

// One decoder on one file, in the mixer's format whatever the file's own.
class Mp3File {
public:
    ~Mp3File() {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }
    bool open(const std::string& path) {
        static std::once_flag started;
        // The library is set up once for the process, before the first handle, even if two threads
        // open files together.
        std::call_once(started, [] { mpg123_init(); });
        int error = MPG123_OK;
        handle_ = mpg123_new(nullptr, &error);
        if (!handle_) return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Clears the accepted output formats, so the one set next is the only choice and mpg123
        // has to convert to it. Both steps come before the file is opened.
        mpg123_format_none(handle_);
        if (mpg123_format(handle_, AudioMixer::kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK) return false;
        // Anything that is not MPEG audio has no format to report.
        long rate = 0;
        int channels = 0, encoding = 0;
        return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK &&
               rate == AudioMixer::kRate && channels == AudioMixer::kChannels;
    }
    // Whole frames read, 0 at the end or on a broken stream.
    std::size_t read(int16_t* out, std::size_t frames) {
        std::size_t filled = 0;
        while (filled < frames) {
            std::size_t done = 0;
            // The offset counts samples, two a frame, while the size is in bytes.
            const int status = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out + filled * 2),
                                           (frames - filled) * kBytesPerFrame, &done);
            // Counted before the status is looked at, since a call that ends with an error or the
            // end of the track may still have delivered data.
            filled += done / kBytesPerFrame;
            // Announces the output format and is no failure, so reading goes on.
            if (status == MPG123_NEW_FORMAT) continue;
            if (status != MPG123_OK) break;
            // A successful call that brings nothing would otherwise repeat for ever.
            if (done == 0) break;
        }
        return filled;
    }
    // mpg123_seek returns the new position, or a negative number on failure.
    bool rewind() { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_ = nullptr;
};

// Owns the decoder, so destroying the stream closes the file.
class Mp3Stream : public PcmStream {
public:
    explicit Mp3Stream(std::unique_ptr<Mp3File> file) : file_(std::move(file)) {}
    std::size_t read(int16_t* out, std::size_t frames) override { return file_->read(out, frames); }
    bool rewind() override { return file_->rewind(); }

private:
    std::unique_ptr<Mp3File> file_;
};

std::unique_ptr<Mp3File> openFile(const std::string& fullPath) {
    if (fullPath.empty()) return nullptr;
    auto file = std::make_unique<Mp3File>();
    if (!file->open(fullPath)) return nullptr;
    return file;
}

}  // namespace

// Grows the buffer a chunk at a time and trims it to what came. A track of 20000 frames is read as
// 8192, 8192 and 3616, and the short read ends the loop. A stream that breaks midway keeps the
// frames decoded so far; one that yields none gives null.
std::shared_ptr<const PcmSound> Mp3Decoder::decodeFile(const std::string& fullPath) {
    std::unique_ptr<Mp3File> file = openFile(fullPath);
    if (!file) return nullptr;
    auto sound = std::make_shared<PcmSound>();
    const std::size_t chunk = 8192;
    for (;;) {
        const std::size_t at = sound->samples.size();
        sound->samples.resize(at + chunk * AudioMixer::kChannels);
        const std::size_t got = file->read(sound->samples.data() + at, chunk);
        sound->samples.resize(at + got * AudioMixer::kChannels);
        if (got < chunk) break;
    }
    if (sound->frames() == 0) return nullptr;
    // Growing can leave spare capacity, which would stay for as long as the sound is kept.
    sound->samples.shrink_to_fit();
    return sound;
}

std::unique_ptr<PcmStream> Mp3Decoder::openStream(const std::string& fullPath) {
    std::unique_ptr<Mp3File> file = openFile(fullPath);
    if (!file) return nullptr;
    return std::make_unique<Mp3Stream>(std::move(file));
}

}  // namespace loom
