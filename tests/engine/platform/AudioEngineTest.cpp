/*
 * Checks the audio engine against a back end that records calls instead of playing them, so a test
 * can read back the path, pitch, pan and gain that got through. The fixture writes generated WAV
 * data to a temporary folder, makes that the only search path and starts a new engine for each
 * test. The engine owns the back end while the fixture keeps a plain pointer to its recordings, so
 * a test that swaps the back end must update that pointer too. The last test swaps in SDL_mixer to
 * exercise real decoding.
 */
#include "engine/platform/AudioEngine.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "engine/platform/audio/SdlMixerAudioBackend.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = NullAudioBackend::Call::Kind;

// Creates the folders first, because an ofstream does not. Binary mode keeps the bytes unchanged,
// and the temporary stream closes at the end of the statement, so the file is complete on return.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Appends the lowest bytes of the value, least significant first, as WAV requires. 22050 is
// 0x5622, so four bytes come out as 22 56 00 00. The count may be at most 4, since shifting a
// 32-bit value further is undefined.
void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A canonical 44-byte-header PCM WAV: 16-bit mono, 22050 Hz, a quarter second of 440 Hz.
std::string makeWav() {
    const std::uint32_t rate = 22050;
    // Integer division gives 5512 samples, which makes 11024 bytes of sound data.
    const std::uint32_t samples = rate / 4;
    std::string pcm;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
        // The peak of 8000 fits well within 16 bits. Going through the signed type first keeps the
        // two's complement pattern of negative samples: -1 is stored as ff ff.
        putLE(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 8000)), 2);
    }
    std::string wav = "RIFF";
    // A RIFF size leaves out its own field and the tag before it: 36 remaining header bytes plus
    // 11024 of data give 11060, in a file of 11068 bytes.
    putLE(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);        // fmt chunk size
    putLE(wav, 1, 2);         // PCM
    putLE(wav, 1, 2);         // channels
    putLE(wav, rate, 4);      // sample rate
    putLE(wav, rate * 2, 4);  // byte rate
    putLE(wav, 2, 2);         // block align
    putLE(wav, 16, 2);        // bits per sample
    wav += "data";
    putLE(wav, static_cast<std::uint32_t>(pcm.size()), 4);
    return wav + pcm;
}

// Each test gets a fresh audio engine on a recording back end, and a resource folder of its own
// as the only search path.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorblix-audio-XXXXXX").string();
        // mkdtemp() replaces the six X characters in place, so the string must be writable and
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        // The .mp3 names get WAV bytes too. They are used only with the recording back end, where
        // the path matters and not the content.
        for (const char* name : {"hit.wav", "coin.wav", "music/menu.mp3", "music/round.mp3"}) {
            writeFile(root_ + name, makeWav());
        }
        FileUtils::getInstance()->setSearchPaths({root_});
        // Drops whatever engine is left, so volumes and music state from another test cannot carry
        // over.
        AudioEngine::destroyInstance();
        audio_ = AudioEngine::getInstance();
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which hands the object to the engine and leaves the unique_ptr
        // empty.
        backend_ = backend.get();
        audio_->setBackend(std::move(backend));
        // Setting a back end sends it the current volumes. Those calls are discarded here so that
        // tests count only their own.
        backend_->clearCalls();
    }

    // The engine goes before the files it may have used, and the file utilities are reset so that
    // no search path to the deleted folder remains.
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
        fs::remove_all(root_);
    }

    // Returns copies in the order the calls were made. It reads through the fixture's pointer,
    // which must refer to the back end now in use.
    std::vector<NullAudioBackend::Call> callsOf(Kind kind) const {
        std::vector<NullAudioBackend::Call> found;
        for (const auto& call : backend_->calls()) {
            if (call.kind == kind) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::string root_;
    AudioEngine* audio_ = nullptr;
    NullAudioBackend* backend_ = nullptr;
};

TEST_F(AudioEngineTest, EffectsGetUniqueIdsAndReachTheBackendResolved) {
    struct Case {
        const char* name;
        bool loop;
        float pitch, pan, gain;
        float expectedPitch, expectedPan, expectedGain;
    };
    // Pan is limited to -1..1 and gain to 0..1, so 3 becomes 1 and -7 becomes -1. Pitch has no
    // such lower edge: 0 and -2 both fall back to the normal pitch of 1.
    const Case cases[] = {
        {"hit.wav", false, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f},
        {"coin.wav", true, 1.5f, -0.5f, 0.25f, 1.5f, -0.5f, 0.25f},
        {"hit.wav", false, 0.f, 3.f, -1.f, 1.f, 1.f, 0.f},  // out of range: clamped
        {"coin.wav", false, -2.f, -7.f, 9.f, 1.f, -1.f, 1.f},
        {"hit.wav", false, NAN, NAN, NAN, 1.f, 0.f, 1.f},  // not a number: the defaults
    };
    std::set<unsigned> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" pitch ") + std::to_string(c.pitch));
        backend_->clearCalls();
        const unsigned id = audio_->playEffect(c.name, c.loop, c.pitch, c.pan, c.gain);
        EXPECT_NE(id, 0u);
        // insert() reports false for a value already present. The same file is played several
        // times, so ids must belong to a playback and not to a file.
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
        // Fatal, because the next line reads element 0. It also shows that one play causes exactly
        // one back-end call.
        ASSERT_EQ(backend_->calls().size(), 1u);
        const auto& call = backend_->calls()[0];
        EXPECT_EQ(call.kind, Kind::PlayEffect);
        EXPECT_EQ(call.path, root_ + c.name);
        EXPECT_EQ(call.loop, c.loop);
        EXPECT_FLOAT_EQ(call.pitch, c.expectedPitch);
        EXPECT_FLOAT_EQ(call.pan, c.expectedPan);
        EXPECT_FLOAT_EQ(call.gain, c.expectedGain);
        EXPECT_EQ(call.id, id);
    }
}

TEST_F(AudioEngineTest, StopByIdStopsOnlyThatEffect) {
    const unsigned a = audio_->playEffect("hit.wav", true);
    const unsigned b = audio_->playEffect("coin.wav", true);
    // Shares its file with the first effect, so unloading that file below has to stop both, the
    // looping one and the single one.
    const unsigned c = audio_->playEffect("hit.wav", false);
    audio_->stopEffect(b);
    EXPECT_TRUE(backend_->isEffectPlaying(a));
    EXPECT_FALSE(backend_->isEffectPlaying(b));
    EXPECT_TRUE(backend_->isEffectPlaying(c));

    // 0 (what a refused play returns) never reaches the back end.
    backend_->clearCalls();
    audio_->stopEffect(0);
    EXPECT_TRUE(backend_->calls().empty());

    audio_->unloadEffect("hit.wav");
    EXPECT_FALSE(backend_->isEffectPlaying(a));
    EXPECT_FALSE(backend_->isEffectPlaying(c));
    audio_->stopAllEffects();
    // The request is passed on even though every effect has already been stopped by then.
    EXPECT_EQ(callsOf(Kind::StopAllEffects).size(), 1u);
}

TEST_F(AudioEngineTest, MissingFileIsLoggedOnceAndPlaysNothing) {
    ::testing::internal::CaptureStderr();
    // Two plays and a preload of one missing name must log it once between them, so the record of
    // reported files is shared by these calls. The music calls below check the same for a track.
    const unsigned first = audio_->playEffect("nothing2play.wav");
    const unsigned second = audio_->playEffect("nothing2play.wav", true);
    audio_->preloadEffect("nothing2play.wav");
    audio_->playBackgroundMusic("music/none.mp3", true);
    audio_->playBackgroundMusic("music/none.mp3", true);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_TRUE(backend_->calls().empty());
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    for (const std::string name : {"nothing2play.wav", "music/none.mp3"}) {
        std::size_t count = 0;
        // Continues one character after each hit, so every mention is counted and a second message
        // would show up.
        for (std::size_t at = log.find(name); at != std::string::npos;
             at = log.find(name, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << name << " in:\n" << log;
    }

    // A real file still plays afterwards.
    EXPECT_NE(audio_->playEffect("hit.wav"), 0u);
}

TEST_F(AudioEngineTest, MusicPlayPauseResumeStop) {
    struct Step {
        const char* action;
        bool playingAfter;
    };
    // The steps run in order on one engine, so each expectation depends on those before it. The
    // second pause checks that repeating it is harmless, and the resume after a stop checks that a
    // stopped track cannot be brought back.
    const Step steps[] = {
        {"resume", false},  // nothing to resume yet
        {"play menu", true},  {"pause", false},        {"pause", false},
        {"resume", true},     {"play missing", true},  // a missing file leaves the track on
        {"play round", true}, {"stop", false},         {"resume", false},
        {"play menu", true},  {"stop release", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        const std::string action = step.action;
        if (action == "play menu") {
            audio_->playBackgroundMusic("music/menu.mp3", true);
        } else if (action == "play round") {
            audio_->playBackgroundMusic("music/round.mp3", false);
        } else if (action == "play missing") {
            audio_->playBackgroundMusic("music/missing.mp3", true);
        } else if (action == "pause") {
            audio_->pauseBackgroundMusic();
        } else if (action == "resume") {
            audio_->resumeBackgroundMusic();
        } else if (action == "stop") {
            audio_->stopBackgroundMusic();
        } else if (action == "stop release") {
            audio_->stopBackgroundMusic(true);
        }
        EXPECT_EQ(audio_->isBackgroundMusicPlaying(), step.playingAfter);
    }
    const auto plays = callsOf(Kind::PlayMusic);
    // Three, not four: the missing track never reaches the back end.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, root_ + "music/menu.mp3");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[1].path, root_ + "music/round.mp3");
    EXPECT_FALSE(plays[1].loop);
    const auto stops = callsOf(Kind::StopMusic);
    // Only the two explicit stops count; starting another track over a playing one sends no
    // separate stop. For a stop, the recorded loop field carries the release flag.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(stops[0].loop) << "plain stop keeps the data";
    EXPECT_TRUE(stops[1].loop) << "stop with release";
}

TEST_F(AudioEngineTest, VolumesAreClampedAndCarryOverToANewBackend) {
    audio_->setEffectsVolume(0.25f);
    audio_->setBackgroundMusicVolume(7.f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 1.f);
    audio_->setBackgroundMusicVolume(-1.f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.f);

    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* nextBackend = next.get();
    audio_->setBackend(std::move(next));
    // The recordings are read through this pointer, so it has to follow the swap before the calls
    // are collected.
    backend_ = nextBackend;
    const auto effects = callsOf(Kind::SetEffectsVolume);
    const auto music = callsOf(Kind::SetMusicVolume);
    // One call each: the new back end gets the current values, not the history. The music volume
    // went to 1 and then to 0, and only the 0 arrives.
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(music[0].gain, 0.f);
}

// The real back end on SDL's dummy driver: decodes and "plays" without a sound card.
TEST_F(AudioEngineTest, SdlMixerBackendPlaysAGeneratedWav) {
    // Has to be set before the back end opens, because SDL reads the variable when it starts its
    // audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto sdl = SdlMixerAudioBackend::open();
    if (!sdl) {
        GTEST_SKIP() << "SDL2_mixer could not open the dummy audio driver";
    }
    audio_->setBackend(std::move(sdl));
    // The recorder now belongs to the past, so the pointer is cleared and nothing below may use
    // the recorded calls.
    backend_ = nullptr;
    // The file exists, so the path lookup succeeds and the failure comes from decoding. Playing it
    // must still return 0, as for a missing file.
    writeFile(root_ + "broken.wav", "RIFF this is no sound at all");

    const unsigned looped = audio_->playEffect("hit.wav", true, 1.f, -0.5f, 0.5f);
    const unsigned once = audio_->playEffect("hit.wav");
    EXPECT_NE(looped, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looped, once);
    EXPECT_EQ(audio_->playEffect("broken.wav"), 0u);
    audio_->stopEffect(looped);
    audio_->stopAllEffects();

    audio_->playBackgroundMusic("hit.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->stopBackgroundMusic(true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // Starts from a stopped state, so a true result here could come only from the unreadable file.
    audio_->playBackgroundMusic("broken.wav", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
