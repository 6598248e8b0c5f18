#pragma once
// Helpers of the sound tests: a scratch folder, test tones written as WAV
// files, and choosing the audio driver before the layer starts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace SOUNDTEST {

// A fresh folder below the system's temporary folder, removed at the end.
class cScratch
{
public:
    cScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelon-sound-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~cScratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs the test inside a folder and goes back afterwards (the music player
// reads data/music below the current folder).
class cWorkIn
{
public:
    explicit cWorkIn(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~cWorkIn() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A mono 16-bit sine tone at the mixer's own rate (so no resampling blurs
// the levels measured).
inline void WriteTone(const std::filesystem::path& path, double seconds, double frequency = 440.0,
                      int rate = 44100)
{
    std::filesystem::create_directories(path.parent_path());
    const uint32_t frames = uint32_t(seconds * rate);
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i])); };
    tag("RIFF"); put32(36 + frames * 2); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(uint32_t(rate)); put32(uint32_t(rate * 2)); put16(2); put16(16);
    tag("data"); put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        put16(uint16_t(int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * frequency * i / rate)))));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The driver the next FSOUND_Init opens; the previous choice comes back at
// the end of the scope.
class cAudioDriver
{
public:
    explicit cAudioDriver(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~cAudioDriver()
    {
        if (had_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool had_;
    std::string old_;
};

} // namespace SOUNDTEST
