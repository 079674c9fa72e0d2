/*
 * Decodes the pack's real MP3 files and checks their length, that they are audible, and that
 * reading a stream in chunks gives the same samples as decoding the whole file. The expected
 * lengths are added up from the notes in the sound list, so a changed sound needs its list entry
 * changed with it. Both ways of opening a file must answer null for input that holds no sound. The
 * list and the assets are found through the GK_SOUND_LIST and GK_ASSETS_DIR macros.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/AudioMixer.h"
#include "engine/platform/sound/Mp3Decoder.h"
#include "support/TempDir.h"

namespace {

using loom::AudioMixer;
using loom::Mp3Decoder;

struct PackSound {
    std::string path;
    double seconds;  // the notes' length, as the list gives them
};

// Every sound of the pack with its length, from the list the pack's sounds are made from.
std::vector<PackSound> packSounds() {
    std::vector<PackSound> sounds;
    std::ifstream list(GK_SOUND_LIST);
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PackSound sound;
        std::string notes;
        std::getline(fields, sound.path, '\t');
        // The second tab-separated field holds the notes, split by spaces, each with its
        // milliseconds after a colon: "x:120 y:80" adds up to 200, or 0.2 seconds. A note without
        // a colon adds nothing.
        std::getline(fields, notes, '\t');
        std::istringstream each(notes);
        std::string note;
        int millis = 0;
        while (each >> note) {
            const std::size_t colon = note.find(':');
            if (colon != std::string::npos) millis += std::atoi(note.c_str() + colon + 1);
        }
        sound.seconds = millis / 1000.0;
        sounds.push_back(sound);
    }
    return sounds;
}

std::string packPath(const std::string& path) {
    return std::string(GK_ASSETS_DIR) + "/" + path;
}

// Samples are widened to int first, so -32768 gives 32768, which an int16_t cannot hold. An empty
// sound gives 0.
int loudest(const std::vector<int16_t>& samples) {
    int most = 0;
    for (int16_t s : samples) most = std::max(most, std::abs(int(s)));
    return most;
}

// The encoder adds its delay before the first note and pads the last MP3 frame; without a gapless
// tag the decoder plays both, about 70 ms at the pack's rate.
const double kEncoderSlack = 0.1;

TEST(Mp3DecoderTest, EverySoundOfThePackDecodesToItsLength) {
    const std::vector<PackSound> sounds = packSounds();
    // A list that could not be opened reads as empty, and the loop below would then pass without
    // checking a single sound.
    ASSERT_EQ(sounds.size(), 15u);
    for (const PackSound& sound : sounds) {
        SCOPED_TRACE(sound.path);
        auto pcm = Mp3Decoder::decodeFile(packPath(sound.path));
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->samples.size() % AudioMixer::kChannels, 0u);
        // Dividing by the mixer's rate gives the true length only if the decoder delivers samples
        // at that rate, so a wrong rate fails here as a wrong length.
        const double seconds = double(pcm->frames()) / AudioMixer::kRate;
        EXPECT_GE(seconds, sound.seconds);
        EXPECT_LE(seconds, sound.seconds + kEncoderSlack);
        EXPECT_GT(loudest(pcm->samples), 2000) << "the tones are heard";
    }
}

TEST(Mp3DecoderTest, AStreamReadsWhatTheWholeFileHoldsAndStartsAgainAfterARewind) {
    const std::string path = packPath("sound/stage/logic_bgm.mp3");
    auto whole = Mp3Decoder::decodeFile(path);
    ASSERT_NE(whole, nullptr);
    auto stream = Mp3Decoder::openStream(path);
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> streamed;
    std::vector<int16_t> chunk(1000 * 2);
    // read() counts frames and the buffer holds two samples for each, so got * 2 samples are kept;
    // the last chunk may be short, and its tail still holds older samples.
    for (std::size_t got; (got = stream->read(chunk.data(), 1000)) > 0;)
        streamed.insert(streamed.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got * 2));
    EXPECT_EQ(streamed, whole->samples);
    EXPECT_EQ(stream->read(chunk.data(), 1000), 0u);
    ASSERT_TRUE(stream->rewind());
    // A full chunk is required before comparing, as a short read would leave old samples in the
    // rest of it.
    ASSERT_EQ(stream->read(chunk.data(), 1000), 1000u);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), whole->samples.begin()));
}

TEST(Mp3DecoderTest, AMissingOrUnreadableFileGivesNothing) {
    const std::string dir = gktest::makeTempDir("gk-mp3");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/text.mp3") << "this is not a sound";
    std::ofstream(dir + "/empty.mp3");
    std::ofstream cut(dir + "/cut.mp3", std::ios::binary);
    std::ifstream real(packPath("sound/game/button_click.mp3"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // Three bytes are less than the four of an MPEG frame header, so not even one frame can be
    // recognised.
    cut << bytes.substr(0, 3);
    cut.close();
    // Besides the bad files, this tries an empty path and the directory itself. The checks inside
    // are not fatal, so the directory is still removed afterwards.
    for (const std::string& path : {std::string(), dir + "/missing.mp3", dir + "/text.mp3",
                                    dir + "/empty.mp3", dir + "/cut.mp3", dir}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Mp3Decoder::decodeFile(path), nullptr);
        EXPECT_EQ(Mp3Decoder::openStream(path), nullptr);
    }
    gktest::removeTempDir(dir);
}

}  // namespace
