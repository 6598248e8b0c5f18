#pragma once
// A fresh temporary folder, made the working directory for the test's life,
// with data/shader (the shipped effect files) and an empty data/texture, as
// the game's runtime folder is laid out. The old working directory comes back
// and the folder goes when it is destroyed.
#include <string>

namespace TESTSUPPORT {

class cTempFolder
{
public:
    // `tag` names the folder: /tmp/kestrelon_<tag>_XXXXXX.
    explicit cTempFolder(const std::string& tag);
    ~cTempFolder();
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    // True when the folder is the working directory.
    bool entered() const { return entered_; }
    const std::string& dir() const { return dir_; }

private:
    std::string olddir_;
    std::string dir_;
    bool entered_ = false;
};

} // namespace TESTSUPPORT
