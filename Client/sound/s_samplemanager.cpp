/*
 * Caches FSOUND samples by file name in load order. GetSample searches the list linearly, loads
 * the file on a miss and appends it. The destructor frees the samples newest first.
 */
#include "Client/sound/s_samplemanager.h"

#include "Client/processing/p_log.h"

namespace SOUND {

cSampleManager::cSampleManager()
{
}

cSampleManager::~cSampleManager()
{
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it)
        FSOUND_Sample_Free(it->second);
    samples_.clear();
}

FSOUND_SAMPLE* cSampleManager::GetSample(const std::string& name)
{
    for (const auto& entry : samples_)
        if (entry.first == name)
            return entry.second;

    // Loaded unmanaged and not looped. A null result is neither cached nor freed, so the next call
    // tries the file again.
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, name.c_str(), FSOUND_LOOP_OFF, 0, 0);
    if (!sample) {
        // insert reports true only the first time a name is added, so each missing file is logged
        // once however often it is asked for.
        if (reported_.insert(name).second)
            PROCESSING::LogLine(__FILE__, __LINE__, "Could not load sound sample " + name, 0);
        return nullptr;
    }
    samples_.emplace_back(name, sample);
    return sample;
}

} // namespace SOUND
