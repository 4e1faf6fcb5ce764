// Audio: clip decoding, the game-visible source state through the null backend, and what the OpenAL
// loopback mixer actually renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_variation.h"
#include "platform/audio/clip_reader.h"
#include "platform/audio/wav_format.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {

// A fixed step makes the expected times simple: 30 frames are 0.5 s and 15 frames are 0.25 s.
constexpr double kFrame = 1.0 / 60.0;

// A mono sine with a peak of 16000, about half of full scale. Each call makes a new clip object,
// which matters to the tests that tell clips apart by pointer even when their samples are equal.
std::shared_ptr<const eng::AudioClip> tone(float seconds, int sampleRate = 22050, float hertz = 440) {
    std::vector<int16_t> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(16000 * std::sin(2 * 3.14159265 * hertz * i / sampleRate));
    return eng::AudioClip::fromSamples("tone", 1, sampleRate, samples);
}

// A one-sample mono WAV file in any stored format (little-endian sample bytes given as is).
std::string oneSampleWav(uint16_t formatTag, uint16_t bits, std::string sampleBytes) {
    // Writes the low byte first, as WAV requires. The braces build the string from single
    // characters, so zero bytes are kept.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // With one mono sample in the file, its byte count is also the block size and the size of the
    // data chunk.
    const auto n = static_cast<uint32_t>(sampleBytes.size());
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 for the format chunk with its
    // header, 8 for the data header and n of data, hence 36 + n.
    return "RIFF" + u32(36 + n) + "WAVEfmt " + u32(16) + u16(formatTag) + u16(1) + u32(8000) + u32(8000 * n) +
           u16(static_cast<uint16_t>(n)) + u16(bits) + "data" + u32(n) + sampleBytes;
}

// Copies the float's bits in the machine's own byte order, which is the order WAV needs on
// little-endian hardware.
std::string floatBytes(float f) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &f, 4);
    return s;
}

// 0.2 s of a 440 Hz tone, mono at 8 kHz, as Ogg Vorbis (encoded once with oggenc at its lowest quality).
const char* const kToneOggBase64 =
    "T2dnUwACAAAAAAAAAACwoRd0AAAAAJKjzZkBHgF2b3JiaXMAAAAAAUAfAAAAAAAAQB8AAAAAAACZAU9nZ1MAAAAAAAAAAAAAsKEX"
    "dAEAAACq0oAyCkT//////////5ADdm9yYmlzNAAAAFhpcGguT3JnIGxpYlZvcmJpcyBJIDIwMjAwNzA0IChSZWR1Y2luZyBFbnZp"
    "cm9ubWVudCkAAAAAAQV2b3JiaXMPQkNWAQAAAQAMUhQhJRlTSmMIlVJSKQUdY1BbRx1j1DlGIWQQU4hJGaV7TyqVWErIEVJYKUUd"
    "U0xTSZVSlilFHWMUU0ghU9YxZaFzFEuGSQklbE2udBZL6JljljFGHWPOWkqdY9YxRR1jUlJJoXMYOmYlZBQ6RsXoYnwwOpWiQii+"
    "x95S6S2FiluKvdcaU+sthBhLacEIYXPttdXcSmrFGGOMMcbF4lMogtCQVQAAAQAAQAQBQkNWAQAKAADCUAxFUYDQkFUAQAYAgAAU"
    "RXEUx3EcR5IkywJCQ1YBAEAAAAIAACiO4SiSI0mSZFmWZVmWpnmWqLmqL/uuLuuu7eq6DoSGrAQAgAAAGEahdUwqgxBDykOEFGPQ"
    "M6MQQwxMxhxjTjSkDDKIM8WQMohbLC6oEAShISsCgCgAAMAYxBhiDDnnpGRSIueYlE5KA52j1FHKKJUUS4wZpRJbiTGCzlHqKGWU"
    "QoylxYxSibHEVAAAQIADAECAhVBoyIoAIAoAgDAGKYWUQowp5hRziDHlHIMMMcYgZM4p6BiTTkrlnJPOSYkYY84xB5VzTkrnpHLQ"
    "ScmkEwAAEOAAABBgIRQasiIAiBMAMEiSplmaJoqWpomiZ4qq6omiqlqeZ5qeaaqqZ5qqaqqq65qq6sqW55mmZ5qq6pmmqoqm6rqm"
    "qrqup6q2bLqqLpuuatuu7Pq2a7u+7qmqbJuqK+um6sq66sq27rq27Uuep6qiqrquZ6quq7qubquua9uaasquqbqybbquLbuybOuu"
    "LOu6ZqqubLqqLZuuLOuu7Nq2Ksu6L7qubquyrPuqLPu+bOu67tq68Iuua+uqLOu+Ksu+Mdu28Mu6LhyTJ6qqp6qu65mq66qua9uq"
    "69q6ppqubLquLZuqK9uqLOu2K8u2rpmqLJuuK9um68qyKsu+78qybouu6+umLOu6KsvC7uq6Mcy2rfui6+q6Ksu6r8qyrru67vuy"
    "bgu7pqq6bsqyr5uyrPu2rgvLrNu6Mbqu76uyLfyqLAu/rvvCMus+Y3RdX1dtWRhW2fZ93feVY9Z1YVltW/ldW2e8vm4Mu278yq0L"
    "y7LatrHMuq0sr68bwy7sfFv4lZqq2rbpurpuyrKvy7outHXdV0bX9X3Vtn1flWXft4VfaRvDsIyuq/uqLOvCa8vKL+u6sOzCLyyr"
    "bSu/q+vKMNu6sNy+sCy/7gvLqtu+7+q60rV1Zbl9n7Ert/ELAAAYcAAACDChDBQasiIAiBMAQBByDikGoWIKQgihpBBCKhVjUjLm"
    "pGTOSSmllBRKSa1iTErmnJTMMSmhlJZKKamEUloqpcQUSmktpdZiSqnFUEprpaTWSkmtpZRiTK3FGDEmJXNOSuaclJJSayWV1jLn"
    "KGUOSuogpJRKKq2k1GLmnKQOOisdhNRKKjGVlGILqcRWSmqtpBRjKzHV1FqOIaUYS0qxlZRabTHV1lqrNWJMSuaclMw5KiWl1koq"
    "rWXOSeogtNQ5KKmk1GIqKcXKOUkdhJQyyKiUlForqcQSUomttBRjKanF1GKuKcUWQ0ktlpRaLKnE1mKMtbVUUyelxZJSjCWVGFus"
    "ubbWagylxFZKi7GklFtrMdcWY46hpBZLK7GVlFpsteXYWss1tVRjSq3WFmONMeWUa609p9ZiTTHV2lqsudWWW8y1505Ka6WUFktK"
    "MbbWYo0x5hxKaa2kFFspKcbWWq2txVxDKbGV0losqcTYYqy1xVZjaq3GFlutpbVaa629xlZbLq3V3GKsPbWUa6y15lhTbQUAAAw4"
    "AAAEmFAGCg1ZCQBEAQAAxjDGGIRGKceck9Io5ZxzUirnIISQUuYchBBSypyDUEpLmXMQSkkplJJSaq2FUlJqrbUCAAAKHAAAAmzQ"
    "lFgcoNCQlQBAKgCAwXE0TRRV1XV9X7EsUVRV15Vt41csTRRVVXZtW/g1UVRV17Vt2xZ+TRRVVXZl2baFoqq6sm3bsm4Lw6iqrmvb"
    "sm3rqK6r27qt27ovVF1Zlm1bt3Ud17Z13fZ1XfgZs23rtm7rvvAjDEff+CHk4/t0QggAAE9wAAAqsGF1hJOiscBCQ1YCABkAAIAx"
    "ShmFGDNIMaYYY0wxxpgAAIABBwCAABPKQKEhKwKAKAAAwDnnnHPOOeecc84555xzzjnnnHOOMcYYY4wxxhhjjDHGGGOMMcYYY4wx"
    "xhhjjDHGGGNMAMBOhAPAToSFUGjISgAgHAAAQAghKSmllFJKEVPOQUkppZRSqhSDjEpKKaWUUqQUdZRSSimllCKloKSSUkoppZRJ"
    "SSmllFJKKaWMOkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRS"
    "SimlVEoppZRSSimllFJKKaUUAGDy4AAAlWDjDCtJZ4WjwYWGrAQAcgMAAIUYgxBCaa2kVFJKJVXOQSgllJRKSimVlFKqmIMQSiqp"
    "pZJSSim10kEooZRQSikllFJKKCWEEEoJoZRUQiuphFJKB6GEEkIpoYRUSikllM5BKCGFDkJJpZTUQkgddFRSKSGVUkopJaWUOgih"
    "lJJSSy2VUlpKqXQSUimpldRSaqm1klIJoaRWSkklpdJaSSW1EkpJJaWUUksphVRSSSWEklIqJbWWWkqptdZSSKmVlFJKqaXUUkol"
    "pZBKSqmUklJqJZWUUmohlZRKSSmk1EoppaRUQkmppVJaSi21lEpJqbRUUkmllJRKSSmlUkpLKaUSSkqppZRaSSmFklJKKZWSUksl"
    "tVRKCiWllFJJqbSUUksplZJSAQBABw4AAAFGVFqInWZceQSOKGSYgAIAAEAAQIAJIDBAUDAKQYAwAgEAAAAAwAAAHwAARwEQEdGc"
    "wQFCgsICQ4PDAwAAAAAAAAAAAAAAgE9nZ1MABEAGAAAAAAAAsKEXdAIAAACYBIm/CBEPDg8PDhITrpyZ40UJAPRZaQCAjIyMxwC2"
    "nZndqQQAuqUAAACz6wGynZn1VAIASgEAAKIzALadmd2pBAA6JQAAQNWnALadmd2pBAD6UQAAANf7Bradmd2pBADrxwEAwNsXstWQ"
    "7KUSAKwf5QEAjq4c77wSks+T4F5uCQDWi8sKALAhP1tFCQ==";

// Collects six bits per character and emits a byte whenever eight are there. Over four characters
// the count goes 6, 12, 10, 8, which emits a byte at the second, third and fourth and leaves 4, 2
// and 0 bits over. Characters outside the alphabet are skipped, and fewer than eight bits left at
// the end are dropped.
std::string fromBase64(std::string_view text) {
    static const std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const auto at = digits.find(c);
        if (at == std::string_view::npos) continue;  // padding
        // Bits already emitted are never masked off: they move up and out of the unsigned value,
        // and the cast to char below keeps only the low eight.
        bits = bits << 6 | static_cast<uint32_t>(at);
        if ((count += 6) >= 8) out.push_back(static_cast<char>(bits >> (count -= 8)));
    }
    return out;
}

TEST(AudioClip, OggVorbisIsStreamedAndSeekable) {
    std::string error;
    auto clip = eng::AudioClip::fromBytes("tone.ogg", fromBase64(kToneOggBase64), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->streamed());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    // 0.2 s at 8000 Hz.
    EXPECT_EQ(clip->frames(), 1600);

    auto reader = clip->openReader();
    std::vector<int16_t> all(2000);
    // Asking for more than the clip holds returns the number of frames there were.
    ASSERT_EQ(reader->read(all.data(), 2000), 1600);
    // Vorbis is lossy, so the samples are not compared one by one; a high peak is enough to show
    // that the tone was decoded and not silence.
    int16_t loudest = 0;
    for (int i = 0; i < 1600; ++i) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(all[i])));
    EXPECT_GT(loudest, 6000);
    reader->seek(1200);
    // Seeking counts in frames from the start: 1600 - 1200 = 400 are left.
    EXPECT_EQ(reader->read(all.data(), 2000), 400);
}

TEST(AudioClip, WavSampleFormatsReadAsSixteenBit) {
    struct Case {
        const char* what;
        std::string file;
        int16_t expected;
    };
    // Unsigned 8-bit has its zero at 128, so 0xff becomes (255 - 128) * 256 = 32512. The 24-bit
    // bytes read as 0x400011 and lose the lowest byte. The float is clipped to -1 and scaled by
    // 32767. The 24-bit string is given its length because it contains a zero byte.
    const Case cases[] = {
        {"8-bit unsigned", oneSampleWav(1, 8, "\xff"), 32512},
        {"8-bit midpoint", oneSampleWav(1, 8, "\x80"), 0},
        {"16-bit", oneSampleWav(1, 16, "\x34\x92"), static_cast<int16_t>(0x9234)},
        {"24-bit keeps the top bytes", oneSampleWav(1, 24, std::string("\x11\x00\x40", 3)), 0x4000},
        {"32-bit float, clipped", oneSampleWav(3, 32, floatBytes(-2.0f)), -32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = eng::AudioClip::fromBytes("x", c.file, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frames(), 1);
        int16_t sample = 0;
        // Four frames are asked for, but the buffer has room for one; the reader may write only as
        // many frames as the file has.
        EXPECT_EQ(clip->openReader()->read(&sample, 4), 1);
        EXPECT_EQ(sample, c.expected);
    }
}

TEST(AudioClip, EncodedWavReadsBackWithSeekAndLength) {
    // Eight interleaved samples are four stereo frames, which last one second at 4 Hz.
    const std::vector<int16_t> stereo = {1, -1, 2, -2, 3, -3, 4, -4};
    std::string error;
    auto clip = eng::AudioClip::fromBytes("s", eng::encodeWav16(2, 4, stereo), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    auto reader = clip->openReader();
    // Seeks by frames, not samples: frame 2 starts at the fifth value, 3.
    reader->seek(2);
    int16_t out[8] = {};
    EXPECT_EQ(reader->read(out, 4), 2);  // only two frames remain
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], -4);
    // Reading at the end gives 0 frames.
    EXPECT_EQ(reader->read(out, 4), 0);
}

TEST(AudioClip, BadBytesAreRefusedAndMissingAssetsAreSilent) {
    std::string error;
    EXPECT_FALSE(eng::AudioClip::fromBytes("x", "not a sound", error));
    // The header is well formed, but 12 bits per sample is not a supported depth.
    EXPECT_FALSE(eng::AudioClip::fromBytes("x", oneSampleWav(1, 12, "\x01\x02"), error));
    // A correct Ogg mark at the front must not be enough to get a clip.
    EXPECT_FALSE(eng::AudioClip::fromBytes("x", "OggS and then garbage", error));

    eng::LogCapture log;
    auto clip = eng::AudioClip::load("audio/no_such_sound.wav");
    // A missing file still gives a clip object, with no frames and one log line, so callers get
    // silence instead of a null pointer.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AudioVariation, DrawsFromTheAudioStreamOnly) {
    const std::vector<eng::AudioClipRef> clips = {tone(0.1f), tone(0.1f), tone(0.1f)};
    EXPECT_EQ(eng::pickRandomClip({}), nullptr);
    eng::gameRandom().seed(7);
    // Draws from a copy of the generator, so the next gameplay value is known without using it up.
    // Clip or pitch picks that touched the gameplay stream would change the value compared at the
    // end.
    const uint32_t nextGameplayDraw = eng::Random(eng::gameRandom()).nextU32();
    std::vector<int> picked(clips.size());
    for (int i = 0; i < 300; ++i) {
        const auto clip = eng::pickRandomClip(clips);
        const auto at = std::find(clips.begin(), clips.end(), clip);
        // Stops the test before an index is worked out from an iterator that found nothing.
        ASSERT_NE(at, clips.end());
        ++picked[static_cast<std::size_t>(at - clips.begin())];
        const float pitch = eng::randomPitch(0.9f, 1.1f);
        ASSERT_TRUE(pitch >= 0.9f && pitch <= 1.1f);
    }
    // In 300 draws an even pick among three clips leaves one out with a chance of (2/3)^300, so a
    // zero here means that a clip cannot be reached.
    for (int count : picked) EXPECT_GT(count, 0);  // the last clip too
    EXPECT_EQ(eng::gameRandom().nextU32(), nextGameplayDraw);
}

class AudioSourceState : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests change the time scale, so the clock is reset both before and after each of
        // them.
        eng::resetClock();
        eng::registerAudioTypes();
        world.addSystem(audio);
    }
    void TearDown() override { eng::resetClock(); }

    // The object is active before the clip is set, so playing on awake finds nothing to play and
    // the source stays silent until a test calls play().
    eng::AudioSource& source(std::shared_ptr<const eng::AudioClip> clip) {
        auto* s = world.createObject("Speaker").addComponent<eng::AudioSource>();
        s->setClip(std::move(clip));
        return *s;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.tick(kFrame);
    }

    // Declared before the world and so destroyed after it: sources that go down with the world
    // still have their system.
    eng::AudioSystem audio{eng::AudioBackendKind::Null};
    eng::World world;
};

TEST_F(AudioSourceState, PlayPauseAndStopDriveTimeWithRealTime) {
    auto& s = source(tone(2));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    eng::Time::setTimeScale(0);  // audio runs on real time, so a frozen game still hears music
    run(30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-3);

    s.pause();
    run(30);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
    s.unPause();
    // Pitch scales the speed of playback: 15 frames are 0.25 s of real time and 0.5 s of the clip,
    // from 0.5 to 1.0.
    s.pitch = 2;
    run(15);
    EXPECT_NEAR(s.time(), 1.0, 1e-3);

    s.pause();
    s.play();  // resumes a paused clip; restarts a playing one
    EXPECT_NEAR(s.time(), 1.0, 1e-3);
    s.play();
    EXPECT_EQ(s.time(), 0);
    run(15);
    // The pitch is still 2, so 15 frames again cover half a second of the clip.
    EXPECT_NEAR(s.time(), 0.5, 1e-3);

    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioSourceState, ClipEndsOrWrapsWhenLooping) {
    auto& once = source(tone(1));
    auto& looping = source(tone(1));
    looping.loop = true;
    once.play();
    looping.play();
    // 90 frames are 1.5 s of a 1 s clip: the first source has ended and gone back to 0, the
    // looping one has wrapped to 0.5.
    run(90);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.5, 1e-3);
}

TEST_F(AudioSourceState, SameClipKeepsPlayingAndAnotherClipStops) {
    auto clip = tone(2);
    auto& s = source(clip);
    s.play();
    run(30);
    // Setting the clip that is already there changes nothing, so code may do so while it plays.
    s.setClip(clip);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-3);

    // Equal samples in a different clip object count as another clip, which stops playback and
    // rewinds.
    s.setClip(tone(2));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioSourceState, OneShotsPlayOverTheClipAndEndByThemselves) {
    auto& s = source(tone(2));
    s.playOneShot(tone(0.25f), 0.5f);
    EXPECT_TRUE(s.isPlaying());
    // The one-shot lasts 0.25 s, or 15 frames: it is still running after 10 and over after 20.
    // isPlaying() counts one-shots as well as the source's own clip.
    run(10);
    EXPECT_TRUE(s.isPlaying());
    run(10);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);  // the source's own clip never started
}

TEST_F(AudioSourceState, ListenerPauseFreezesEverySource) {
    auto& s = source(tone(2));
    s.play();
    s.playOneShot(tone(0.25f));
    // A static switch, not a setting of one source, so the test has to turn it off again itself.
    eng::AudioSystem::setPaused(true);
    run(30);
    // Paused time is not caught up later: the clip is still at 0 and gets to 0.5 only with the 30
    // frames after the pause.
    EXPECT_EQ(s.time(), 0);
    eng::AudioSystem::setPaused(false);
    run(30);
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceState, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto& object = world.createObject("Music");
    // The object is inactive while the clip is set, so switching it on is the moment when playing
    // on awake has something to start.
    object.setActive(false);
    auto* s = object.addComponent<eng::AudioSource>();
    s->setClip(tone(2));
    object.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    object.setActive(false);
    EXPECT_FALSE(s->isPlaying());

    eng::LogCapture log;
    // On an inactive object neither call starts a sound, and the two together log a single
    // warning.
    s->play();
    s->playOneShot(tone(1));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

TEST_F(AudioSourceState, SettingsAndClipComeFromSceneData) {
    const std::string oldRoot = eng::assetRoot();
    // The clip's path in the scene data is relative to the asset root. The root can go back once
    // the scene is instantiated, because the clip has been loaded by then.
    eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
    auto scene = eng::SceneLoader::parse(R"({"objects": [{"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "audio/music_menu.wav", "loop": true, "volume": 0.25,
         "spatialBlend": 1, "rolloff": "Linear", "maxDistance": 40}]}]})",
                                         "radio.json");
    ASSERT_TRUE(scene);
    eng::SceneLoader loader(world);
    const auto roots = loader.instantiate(*scene);
    eng::setAssetRoot(oldRoot);
    ASSERT_EQ(roots.size(), 1u);
    const auto* s = roots[0]->getComponent<eng::AudioSource>();
    ASSERT_TRUE(s && s->clip());
    EXPECT_EQ(s->clip()->name(), "audio/music_menu.wav");
    EXPECT_GT(s->clip()->length(), 5.0f);
    EXPECT_TRUE(s->isPlaying());  // plays on awake by default
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->volume, 0.25f);
    EXPECT_EQ(s->rolloff, eng::AudioRolloff::Linear);
    EXPECT_EQ(s->maxDistance, 40.0f);
}

// Covers both orders of teardown: a source destroyed while it plays under a living system, and a
// system that goes away before a source still attached to it.
TEST_F(AudioSourceState, RemovedSourceAndSystemLeaveNothingDangling) {
    auto& s = source(tone(1));
    s.play();
    world.destroy(s.gameObject());
    run(2);  // the system must not touch the removed source
    eng::AudioSource* orphan = nullptr;
    {
        eng::AudioSystem shortLived{eng::AudioBackendKind::Null};
        orphan = world.createObject("Orphan").addComponent<eng::AudioSource>();  // joins the newest system
        orphan->setClip(tone(1));
        orphan->play();
    }
    run(2);  // removing the source later must not reach the dead system
    world.destroy(orphan->gameObject());
    run(1);
}

// --- What the OpenAL mixer renders (loopback: no device needed) ---

class AudioLoopback : public AudioSourceState {
protected:
    // Swaps the null system for the loopback one, so that the world ticks a system whose output
    // can be rendered. Sources join the newest system, and loopback, a member of the derived
    // class, is built after the base's audio. Where the library offers no loopback device, the
    // backend kind differs from the one asked for and the test is skipped.
    void SetUp() override {
        AudioSourceState::SetUp();
        world.removeSystem(audio);
        world.addSystem(loopback);
        if (loopback.backendKind() != eng::AudioBackendKind::Loopback) GTEST_SKIP() << "no OpenAL loopback";
    }
    // Root mean square of 0.1 s of mixed output. The mixer glides to new gains over a few milliseconds,
    // so the first 2048 frames after a change are left out.
    double loudness() {
        // Room for 4410 interleaved stereo frames. The first render fills part of the buffer with
        // the glide and the second overwrites it, so only settled sound is measured.
        std::vector<int16_t> out(4410 * 2);
        EXPECT_TRUE(loopback.render(out, 2048));
        EXPECT_TRUE(loopback.render(out, 4410));
        double sum = 0;
        for (int16_t v : out) sum += double(v) * v;
        return std::sqrt(sum / out.size());
    }

    // Declared before loopback, so it also catches what the system logs while it opens its device.
    eng::LogCapture quiet;
    eng::AudioSystem loopback{eng::AudioBackendKind::Loopback};
};

TEST_F(AudioLoopback, PlayingSourceIsHeardAndListenerVolumeZeroIsSilent) {
    world.createObject("Ears").addComponent<eng::AudioListener>();
    auto& s = source(tone(2));
    run(1);
    EXPECT_LT(loudness(), 2.0);  // only the output's dither
    s.play();
    run(1);
    const double playing = loudness();
    // A sine with a peak of 16000 has a root mean square of about 11300, so 1000 leaves ample room
    // for the mixer's gain and panning.
    EXPECT_GT(playing, 1000.0);
    eng::AudioSystem::setListenerVolume(0);
    run(1);
    // Two measurements use up under 0.3 s of the 2 s clip, so the silence comes from the volume
    // and not from the clip ending.
    EXPECT_LT(loudness(), playing * 0.01);
}

TEST_F(AudioLoopback, FarPositionedSoundIsQuieterThanNearOne) {
    world.createObject("Ears").addComponent<eng::AudioListener>();
    auto& s = source(tone(2));
    // Makes the source fully positional, so that its distance from the listener counts.
    s.spatialBlend = 1;
    // Keeps the tone going through both measurements, so a clip that ran out cannot pass for a
    // quiet one.
    s.loop = true;
    s.play();
    s.transform().setPosition({0, 0, 1});
    run(1);
    const double near = loudness();
    s.transform().setPosition({0, 0, 8});
    // The new position needs a world tick to reach the mixer before the loudness is measured
    // again.
    run(1);
    // At eight times the distance an inverse-distance falloff would leave 1/8 of the level; a
    // quarter allows for some deviation.
    EXPECT_LT(loudness(), near * 0.25);
}

}  // namespace
