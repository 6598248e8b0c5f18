#pragma once
// Loads each sound sample file once and keeps it until the end, so weapons
// and projectiles can play the same sample as often as they like.
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "platform/fmod/fmod.h"

namespace SOUND {

class cSampleManager
{
public:
    cSampleManager();
    // Frees every sample, last loaded first.
    ~cSampleManager();
    cSampleManager(const cSampleManager&) = delete;
    cSampleManager& operator=(const cSampleManager&) = delete;

    // The sample loaded from this file name (compared exactly, as passed),
    // loading it on first use; null when the file cannot be loaded. A failed
    // load is not remembered, so a file that appears later is found.
    FSOUND_SAMPLE* GetSample(const std::string& name);

private:
    std::vector<std::pair<std::string, FSOUND_SAMPLE*>> samples_;
    // Names whose failure was already logged: a missing sample is asked for
    // on every shot and would flood the log.
    std::set<std::string> reported_;
};

} // namespace SOUND
