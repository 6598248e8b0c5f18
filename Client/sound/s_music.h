#pragma once
// Background music from the files below data\music\: module formats play as
// songs, everything else as a stream. One track repeats until the player
// moves to the next ('=') or previous ('-') file.
#include <cstddef>
#include <string>
#include <vector>
#include "Client/userinterface/u_keybindable.h"
#include "platform/fmod/fmod.h"

namespace SOUND {

class cMusic : public USERINTERFACE::cKeyBindable
{
public:
    // Key codes and the actions they are bound to.
    static const DWORD kKeyNext = 13;       // '='
    static const DWORD kKeyPrevious = 12;   // '-'
    static const DWORD kActionNext = 0;
    static const DWORD kActionPrevious = 1;

    // Collects the music files and starts a random one.
    cMusic();
    ~cMusic();
    cMusic(const cMusic&) = delete;
    cMusic& operator=(const cMusic&) = delete;

    // Plays file `index` of the list; false when out of range or when the
    // file cannot be played (the old track is stopped either way).
    bool Play(INT index);
    void ApplyVolume();
    bool IsMusicFile(const std::string& name) const;
    // Appends the music files found below the folder of `pattern` (a folder
    // written with '\' and ending in "\*").
    void ScanFolder(const std::string& pattern);
    // Binds '=' and '-' for this object; every game state does this again
    // after a state change cleared the bindings.
    void RegisterKeys();
    bool OnKey(DWORD action, DWORD state) override;

    const std::vector<std::string>& Files() const { return files_; }
    INT Current() const { return current_; }

private:
    void Scan(const std::string& folder, int depth, std::size_t& budget);
    void StopTrack();

    FMUSIC_MODULE* song_;
    FSOUND_STREAM* stream_;
    std::vector<std::string> files_;
    std::vector<std::string> extensions_;
    INT volume_;
    INT channel_;
    INT current_;
};

} // namespace SOUND
