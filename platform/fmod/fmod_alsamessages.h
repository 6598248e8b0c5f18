#pragma once
// While the sound device is being opened, the ALSA library's own error lines
// are held here instead of going straight to standard error. On a machine
// without a sound card it prints several lines about the missing card before
// the layer says, in one line, that it runs silent; when the device does open,
// the held lines are printed as the library would have printed them, so a
// real error is never hidden. Nothing happens where SDL does not use ALSA or
// libasound is not installed.
#include <string>
#include <vector>

namespace FMODLAYER {

class cAlsaMessages
{
public:
    cAlsaMessages();            // starts holding the library's lines
    ~cAlsaMessages();           // gives the library its own printing back

    // The lines held so far, each as ALSA prints it (without the newline).
    std::vector<std::string> Held() const;
    // Prints the held lines to standard error and forgets them.
    void Release();

    cAlsaMessages(const cAlsaMessages&) = delete;
    cAlsaMessages& operator=(const cAlsaMessages&) = delete;

private:
    void* sethandler_ = nullptr;
};

} // namespace FMODLAYER
