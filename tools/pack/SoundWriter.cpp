// Index of this file:
//   Effects
//   Music

#include "SoundWriter.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pack {
namespace {

// Synthesises the game's sounds as sums of tones and noise in vectors of doubles and hands the
// encoded files to the ResourceWriter. The add functions mix into a shared buffer, so a recipe can
// layer them without watching the overall level. writeSounds runs each recipe, finish then scales
// and fades the result, and only after that does toPcm round it to 16 bits for the WAV or MP3
// encoder. That order matters: layered gains can exceed 1.0, and toPcm would clip whatever had not
// been scaled first.
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<double>;

// Deterministic noise: a 32-bit linear congruential generator with a fixed seed per sound.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    // Advances the state, then maps its upper 24 bits to [-1, 1). The low bits of such a generator
    // repeat in short cycles, so they are dropped. Seed 1 gives state 1015568748, which shifts
    // down to 3967065 and returns about -0.527.
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

size_t samplesOf(double seconds) {
    // The cast truncates, so 0.005 s is 220 samples, not 220.5.
    return static_cast<size_t>(seconds * kRate);
}

Samples silence(double seconds) {
    return Samples(samplesOf(seconds), 0.0);
}

double noteHz(int midi) {
    // Equal temperament around note 69 at 440 Hz: twelve steps up double the pitch, so 81 gives
    // 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a tone with an exponential decay, a short attack and harmonics at `at` seconds.
void addTone(Samples& s, double at, double seconds, double hz, double gain, double decay,
             double harmonics = 0.3, double endHz = 0) {
    // Zero or less means no glide: the tone keeps its starting pitch.
    if (endHz <= 0)
        endHz = hz;
    const size_t begin = samplesOf(at), n = samplesOf(seconds);
    // Grows the buffer when the tone runs past its end, so a recipe may start from an empty one.
    // Samples already there are kept and added to.
    if (s.size() < begin + n)
        s.resize(begin + n, 0.0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = hz + (endHz - hz) * (t / seconds);
        // The phase is summed step by step because the pitch may glide; computing it as frequency
        // times time would sweep too far.
        phase += kTau * f / kRate;
        const double attack = std::min(1.0, t / 0.005);
        // The release lies inside the tone's length, reaching zero at its end, so a tone cut off
        // before it has decayed does not click.
        const double release = std::min(1.0, (seconds - t) / 0.01);
        const double env = attack * release * std::exp(-decay * t);
        const double v = std::sin(phase) + harmonics * std::sin(2 * phase) +
                         harmonics * 0.5 * std::sin(3 * phase);
        s[begin + i] += gain * env * v;
    }
}

// A bell: inharmonic partials decaying at different rates.
void addBell(Samples& s, double at, double hz, double gain, double seconds = 0.9) {
    // The partials sit at 2.76 and 5.4 times the base pitch. Harmonics are 0 so that no
    // whole-number overtones blur that metallic ratio.
    addTone(s, at, seconds, hz, gain, 4.0, 0.0);
    addTone(s, at, seconds * 0.7, hz * 2.76, gain * 0.35, 7.0, 0.0);
    addTone(s, at, seconds * 0.5, hz * 5.4, gain * 0.15, 11.0, 0.0);
}

// Noise through a one-pole low-pass whose cut-off glides from `fromHz` to `toHz`.
void addNoise(Samples& s, double at, double seconds, double gain, double decay, double fromHz,
              double toHz, uint32_t seed) {
    Noise noise(seed);
    const size_t begin = samplesOf(at), n = samplesOf(seconds);
    if (s.size() < begin + n)
        s.resize(begin + n, 0.0);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = fromHz + (toHz - fromHz) * (t / seconds);
        // Converts the cut-off to the filter's step towards the new input: 6000 Hz gives about
        // 0.575, 300 Hz about 0.042. A smaller step follows the noise more slowly and sounds
        // duller.
        const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
        y += a * (noise.next() - y);
        const double attack = std::min(1.0, t / 0.003);
        // For bursts shorter than 20 ms the release already acts at the start: a 15 ms burst
        // begins with a factor of 0.75 and falls from there.
        const double release = std::min(1.0, (seconds - t) / 0.02);
        s[begin + i] += gain * attack * release * std::exp(-decay * t) * y;
    }
}

// Scales the peak to -1 dBFS and fades both ends over a few milliseconds, so no effect
// starts or stops with a click.
void finish(Samples& s, double fadeSeconds = 0.004) {
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    // 0.891 is 10^(-1/20), or -1 dB. A silent or empty buffer has peak 0 and gets scale 0 instead
    // of a division by zero.
    const double scale = peak > 0 ? 0.891 / peak : 0;
    // Capping the fade at half the length keeps the two ramps from overlapping in very short
    // sounds. With fewer than two samples it becomes 0, and the divisions below are not reached.
    const size_t fade = std::min(samplesOf(fadeSeconds), s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        double g = scale;
        if (i < fade)
            g *= static_cast<double>(i) / fade;
        if (s.size() - 1 - i < fade)
            g *= static_cast<double>(s.size() - 1 - i) / fade;
        s[i] *= g;
    }
}

std::vector<int16_t> toPcm(const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Scaling by 32767 keeps both extremes within int16_t; a peak of 0.891 becomes 29195. The
        // clamp guards the cast against samples beyond full scale.
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    }
    return pcm;
}

void put32(std::string& out, uint32_t v) {
    // Lowest byte first, as WAV requires, whatever the host's byte order: 44100 (0xAC44) is
    // written as 44 AC 00 00.
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xff);
}
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

std::string wavFile(const Samples& s) {
    const std::vector<int16_t> pcm = toPcm(s);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. One second of sound holds 88200 data bytes, so 88236 is
    // written.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample. These depend on
    // mono 16-bit output and must change together with it.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t v : pcm)
        put16(out, static_cast<uint16_t>(v));
    return out;
}

std::string mp3File(const Samples& s) {
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    // Without the info frame and ID3 tags the result is plain audio frames, which can be appended
    // in order with no header to fill in afterwards.
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "pack: LAME would not start\n");
        std::exit(1);
    }
    std::vector<int16_t> pcm = toPcm(s);
    // Room for LAME's worst case of 1.25 bytes per sample plus 7200, with the fixed part doubled.
    // The same buffer serves the flush, so the first batch is copied to the string before it is
    // overwritten.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200 * 2);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                               buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0) {
        std::fprintf(stderr, "pack: LAME failed (%d)\n", n);
        std::exit(1);
    }
    std::string out(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    // The encoder holds back samples until a frame is full; without the flush the end of the track
    // would be missing.
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n > 0)
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    lame_close(lame);
    return out;
}

// [SECTION] Effects

Samples tick() {
    Samples s = silence(0.09);
    addTone(s, 0, 0.09, 1500, 0.8, 55, 0.1);
    addNoise(s, 0, 0.02, 0.5, 200, 6000, 3000, 1);
    return s;
}

Samples chime() {
    Samples s = silence(1.0);
    addBell(s, 0, noteHz(84), 0.5);
    // The last bell starts at 0.08 s and lasts 0.9 s, so all three fit in the one-second buffer.
    addBell(s, 0.04, noteHz(88), 0.4);
    addBell(s, 0.08, noteHz(91), 0.4);
    return s;
}

Samples arpeggio(const std::vector<int>& notes, double step, double length, double decay) {
    Samples s;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes overlap when the length exceeds the step. The buffer grows to the last note's end:
        // three notes with step 0.05 and length 0.12 give 0.22 s.
        addTone(s, i * step, length, noteHz(notes[i]), 0.6, decay, 0.35);
    }
    return s;
}

Samples explosion(double seconds, double body, uint32_t seed) {
    Samples s = silence(seconds);
    // Dividing the decay by the duration gives long and short explosions the same shape: the noise
    // envelope falls to about e^-3.5, or 3%, by the end.
    addNoise(s, 0, seconds, 1.0, 3.5 / seconds, 4000, 300, seed);
    addTone(s, 0, seconds * 0.8, body, 0.8, 4.0 / seconds, 0.2, body * 0.6);
    return s;
}

Samples swoosh() {
    Samples s = silence(0.45);
    addNoise(s, 0, 0.45, 0.9, 5, 500, 7000, 7);
    addTone(s, 0, 0.4, 300, 0.4, 6, 0.2, 1200);
    return s;
}

Samples sparkleBomb() {
    Samples s = explosion(0.8, 70, 11);
    // Stepping by 5 modulo 12 scatters the eight sparkles over distinct notes: 88, 93, 98, 91, 96,
    // 89, 94, 99.
    for (int i = 0; i < 8; ++i)
        addTone(s, 0.05 + i * 0.06, 0.15, noteHz(88 + (i * 5) % 12), 0.15, 20, 0);
    return s;
}

// A clock ticking tick-tock; exactly one second so that it loops in step.
Samples clockLoop() {
    // The last addition ends at 0.56 s, so the buffer never grows beyond one second. A sound
    // running past the end would lengthen it and break the loop's beat.
    Samples s = silence(1.0);
    addTone(s, 0.0, 0.06, 2200, 0.7, 70, 0.1);
    addNoise(s, 0.0, 0.015, 0.4, 200, 8000, 4000, 3);
    addTone(s, 0.5, 0.06, 1600, 0.7, 70, 0.1);
    addNoise(s, 0.5, 0.015, 0.4, 200, 6000, 3000, 4);
    return s;
}

Samples warning() {
    Samples s = silence(0.32);
    for (int i = 0; i < 2; ++i) {
        addTone(s, i * 0.16, 0.13, 880, 0.5, 3, 0.8);
    }
    return s;
}

Samples firework() {
    Samples s = silence(1.0);
    addTone(s, 0, 0.35, 900, 0.25, 1, 0.0, 2400);
    addNoise(s, 0.35, 0.6, 1.0, 6, 6000, 800, 21);
    Noise crackle(22);
    for (int i = 0; i < 14; ++i) {
        // This generator picks times, not samples: its range [-1, 1) maps to 0.45 up to 0.95 s, so
        // a 20 ms crackle still ends within the second.
        double at = 0.45 + (crackle.next() + 1) * 0.25;
        addNoise(s, at, 0.02, 0.6, 100, 9000, 5000, 30 + i);
    }
    return s;
}

Samples click() {
    Samples s = silence(0.04);
    addTone(s, 0, 0.04, 1000, 0.8, 120, 0.2);
    return s;
}

Samples pop() {
    Samples s = silence(0.09);
    addTone(s, 0, 0.09, 520, 0.8, 35, 0.3, 900);
    return s;
}

Samples coinSound() {
    Samples s;
    addTone(s, 0, 0.08, noteHz(83), 0.5, 5, 0.5);
    addTone(s, 0.08, 0.35, noteHz(88), 0.5, 8, 0.5);
    return s;
}

Samples melody(const std::vector<int>& notes, double step, double last) {
    Samples s;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes run 20% past the step so that they blend; the final one rings for `last` seconds
        // instead.
        double len = i + 1 == notes.size() ? last : step * 1.2;
        addTone(s, i * step, len, noteHz(notes[i]), 0.6, 2.5, 0.35);
        addTone(s, i * step, len, noteHz(notes[i] - 12), 0.25, 2.5, 0.1);
    }
    return s;
}

Samples sadSlide() {
    Samples s;
    const int notes[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.9 : 0.38;
        // Only the last note glides, down one semitone from 64 to 63; the 0 for the others tells
        // addTone to hold the pitch.
        double endHz = i == 3 ? noteHz(63) : 0;
        addTone(s, i * 0.4, len, noteHz(notes[i]), 0.6, 1.2, 0.7, endHz);
    }
    return s;
}

Samples fallTone() {
    Samples s = silence(1.1);
    addTone(s, 0, 1.1, 392, 0.6, 2, 0.6, 130);
    addNoise(s, 0, 0.6, 0.2, 5, 1200, 200, 41);
    return s;
}

// [SECTION] Music

// An additive synth voice with attack and release inside the note, so a loop made of notes
// that all end before the loop point wraps without a click.
void addVoice(Samples& s, double at, double seconds, double hz, double gain, double brightness) {
    const size_t begin = samplesOf(at), n = samplesOf(seconds);
    // Unlike addTone, this drops whatever passes the end of the buffer instead of growing it,
    // because the buffer's length is the loop's length.
    for (size_t i = 0; i < n && begin + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env =
            std::min(1.0, t / 0.01) * std::min(1.0, (seconds - t) / 0.04) * std::exp(-1.8 * t);
        const double p = kTau * hz * t;
        s[begin + i] +=
            gain * env *
            (std::sin(p) + brightness * std::sin(2 * p) + brightness * 0.4 * std::sin(3 * p));
    }
}

// A few bars of a tune: melody over a bass line and chord pads, `bars` bars of 4 beats.
Samples tune(double bpm, const std::vector<std::vector<int>>& chords, const std::vector<int>& lead,
             double leadBrightness) {
    const double beat = 60.0 / bpm;
    const double bar = beat * 4;
    // The chord count alone sets the length: four bars at 104 bpm last about 9.23 s. The lead
    // needs eight entries per bar to fill it.
    Samples s = silence(bar * chords.size());
    for (size_t b = 0; b < chords.size(); ++b) {
        const std::vector<int>& chord = chords[b];
        for (int k = 0; k < 4; ++k) {
            // The first note of a chord, two octaves down, is the bass on each beat, so a chord
            // must not be empty.
            addVoice(s, b * bar + k * beat, beat * 0.9, noteHz(chord[0] - 24), 0.35, 0.2);
        }
        for (int k = 0; k < 2; ++k) {
            for (size_t c = 1; c < chord.size(); ++c) {
                // The pads enter half a beat after beats one and three and last 1.3 beats, ending
                // 1.8 and 3.8 beats into the bar, so none crosses the loop point.
                addVoice(s, b * bar + k * 2 * beat + beat * 0.5, beat * 1.3, noteHz(chord[c]), 0.12,
                         0.1);
            }
        }
    }
    // The lead: one entry per half beat, 0 a rest.
    for (size_t i = 0; i < lead.size(); ++i) {
        if (lead[i] == 0)
            continue;
        addVoice(s, i * beat / 2, beat / 2 * 0.95, noteHz(lead[i]), 0.3, leadBrightness);
    }
    return s;
}

Samples menuMusic() {
    // C - Am - F - G at 104 bpm, a gentle lead.
    const std::vector<std::vector<int>> chords = {
        {60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const std::vector<int> lead = {72, 0, 76, 79, 76, 0,  74, 72, 69, 0,  72, 76, 74, 0, 72, 69,
                                   65, 0, 69, 72, 74, 72, 69, 0,  67, 71, 74, 0,  71, 0, 67, 0};
    return tune(104, chords, lead, 0.25);
}

Samples roundMusic() {
    // F - G - Em - Am at 132 bpm, a bouncier lead.
    const std::vector<std::vector<int>> chords = {
        {53, 57, 60, 65}, {55, 59, 62, 67}, {52, 55, 59, 64}, {57, 60, 64, 69},
        {53, 57, 60, 65}, {55, 59, 62, 67}, {52, 55, 59, 64}, {57, 60, 64, 69}};
    const std::vector<int> phrase = {77, 77, 76, 72, 74, 0, 72, 74, 76, 79, 76, 74, 72, 0, 71, 72,
                                     71, 0,  67, 71, 76, 0, 74, 72, 69, 72, 76, 0,  81, 0, 79, 76};
    // The phrase's 32 half beats cover four of the eight bars, so a second pass is appended for
    // the rest.
    std::vector<int> lead = phrase;
    for (size_t i = 0; i < phrase.size(); ++i)
        lead.push_back(i % 8 == 5 ? 0 : phrase[i]);
    return tune(132, chords, lead, 0.5);
}

// Loops: short fades at both ends and the last sample brought to the zero crossing.
Samples loopable(Samples s) {
    // Fading both ends to zero removes any step where the player jumps from the last sample to the
    // first. The buffer must not be empty, since back() below needs an element.
    finish(s, 0.01);
    s.back() = 0.0;
    return s;
}

}  // namespace

void writeSounds(ResourceWriter& out) {
    struct Effect {
        const char* name;
        std::function<Samples()> make;
    };
    // Each name becomes the file name under "music/", so renaming an entry renames the file it
    // produces.
    const std::vector<Effect> effects = {
        {"123", tick},
        {"go", chime},
        {"select",
         [] {
             return arpeggio({79, 84}, 0.04, 0.08, 30);
         }},
        {"notSelect",
         [] {
             Samples s = silence(0.18);
             addTone(s, 0, 0.18, 320, 0.6, 8, 0.9, 200);
             return s;
         }},
        {"remove",
         [] {
             return arpeggio({76, 81, 88}, 0.05, 0.12, 22);
         }},
        {"rowAndColumn", swoosh},
        {"bomb", [] { return explosion(0.7, 60, 5); }},
        {"sameBomb", sparkleBomb},
        {"allBomb", [] { return explosion(1.3, 45, 9); }},
        {"timeProp", clockLoop},
        {"sevenLine", warning},
        {"scoreOk",
         [] {
             return arpeggio({72, 76, 79, 84}, 0.09, 0.4, 5);
         }},
        {"firework", firework},
        {"click", click},
        {"menu", pop},
        {"gold", coinSound},
        {"Star1",
         [] {
             Samples s;
             addBell(s, 0, noteHz(84), 0.6, 0.7);
             return s;
         }},
        {"Star2",
         [] {
             Samples s;
             addBell(s, 0, noteHz(88), 0.6, 0.7);
             return s;
         }},
        {"Star3",
         [] {
             Samples s;
             addBell(s, 0, noteHz(91), 0.6, 0.7);
             return s;
         }},
        {"win",
         [] {
             return melody({72, 76, 79, 84, 79, 84}, 0.14, 0.7);
         }},
        {"lose", sadSlide},
        {"realOver", fallTone},
    };
    for (const Effect& e : effects) {
        Samples s = e.make();
        finish(s);
        out.write(std::string("music/") + e.name + ".wav", wavFile(s));
    }
    out.write("nothing2play.wav", wavFile(silence(0.05)));
    out.write("music/bg.mp3", mp3File(loopable(menuMusic())));
    out.write("music/gameBg.mp3", mp3File(loopable(roundMusic())));
}

}  // namespace pack
