// Sound assets: the two positional samples the weapons play and one short
// music loop, synthesised as 16-bit PCM WAV files.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace ASSETGEN {

namespace {

const int kRate = 22050;
const double kPi = 3.14159265358979323846;

// A fixed linear congruential generator: the noise must be the same on every
// run, whatever the C library's rand().
class cNoise
{
public:
    double Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

// Interleaved samples in -1..1 to a RIFF WAVE file of 16-bit PCM.
std::vector<uint8_t> MakeWav(const std::vector<double>& samples, int channels)
{
    const uint32_t datasize = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + datasize);
    PutTag(out, "RIFF");
    Put32(out, 36 + datasize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);                       // PCM
    Put16(out, uint32_t(channels));
    Put32(out, kRate);
    Put32(out, uint32_t(kRate * channels * 2));
    Put16(out, uint32_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, datasize);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        Put16(out, uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}

// Impact on a shield: a burst of filtered noise over a falling tone.
std::vector<double> ForceField()
{
    const int count = int(0.35 * kRate);
    std::vector<double> out(count);
    cNoise noise;
    double lowpass = 0.0, phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        lowpass += 0.35 * (noise.Next() - lowpass);
        const double frequency = 200.0 + 700.0 * std::exp(-t * 10.0);
        phase += 2.0 * kPi * frequency / kRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 11.0);
        out[i] = envelope * (0.6 * lowpass + 0.35 * std::sin(phase));
    }
    return out;
}

// A projectile in flight: a rising buzz with some hiss.
std::vector<double> Missile()
{
    const int count = int(0.6 * kRate);
    std::vector<double> out(count);
    cNoise noise;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double frequency = 300.0 + 600.0 * t / 0.6;
        phase += 2.0 * kPi * frequency / kRate;
        const double tone = std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase);
        const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (0.6 - t) / 0.15);
        out[i] = envelope * (0.35 * tone + 0.15 * noise.Next());
    }
    return out;
}

double NoteFrequency(int semitonesfroma4)
{
    return 440.0 * std::pow(2.0, semitonesfroma4 / 12.0);
}

// Four seconds of a soft chord loop (A minor, F, C, G), stereo. Every note
// fades out inside its own span, so the end meets the start without a click.
std::vector<double> MusicLoop()
{
    const double chordlength = 1.0;
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}};
    const int bass[4] = {-24, -28, -33, -26};
    const int frames = int(4 * chordlength * kRate);
    std::vector<double> out(size_t(frames) * 2, 0.0);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const int chord = int(t / chordlength);
        const double local = t - chord * chordlength;
        const double padenvelope = std::sin(kPi * local / chordlength);
        double left = 0.0, right = 0.0;
        for (int n = 0; n < 3; ++n) {
            const double v = 0.12 * padenvelope * std::sin(2.0 * kPi * NoteFrequency(chords[chord][n]) * local);
            left += v * (n == 0 ? 1.0 : n == 1 ? 0.6 : 0.3);
            right += v * (n == 0 ? 0.3 : n == 1 ? 0.6 : 1.0);
        }
        const double beat = std::fmod(local, chordlength / 2.0);
        const double bassenvelope = std::exp(-beat * 6.0) * std::min(1.0, (chordlength / 2.0 - beat) / 0.01);
        const double b = 0.3 * bassenvelope * std::sin(2.0 * kPi * NoteFrequency(bass[chord]) * beat);
        out[size_t(i) * 2] = left + b;
        out[size_t(i) * 2 + 1] = right + b;
    }
    return out;
}

} // namespace

bool GenerateSounds(const std::string& runfolder)
{
    bool ok = true;
    ok = WriteAsset(runfolder, "data/sound/forcefld.wav", MakeWav(ForceField(), 1)) && ok;
    ok = WriteAsset(runfolder, "data/sound/missile1.wav", MakeWav(Missile(), 1)) && ok;
    ok = WriteAsset(runfolder, "data/music/loop1.wav", MakeWav(MusicLoop(), 2)) && ok;
    return ok;
}

} // namespace ASSETGEN
