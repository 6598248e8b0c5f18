#pragma once
// The launcher's field values as plain data. The dialog copies its widgets
// into this record and back; the tab storage and the connection steps read
// only the record, so they run without a display. Texts are Windows-1252
// bytes, like every other text of the game: the dialog converts at its edge.
#include <string>

namespace WINDOW {

struct sLoaderFields
{
    // Connect tab.
    std::string address = "127.0.0.1";
    std::string port = "8008";
    std::string username = "user";
    std::string password = "kiru";
    bool remember = false;
    // The password digest read from the settings, and whether the password
    // field still holds exactly that digest (it is then sent as the digest,
    // never hashed again).
    std::string digest;
    bool digestunedited = false;

    // Register tab.
    std::string regusername;
    std::string regpassword;
    std::string regconfirm;
    std::string regemail;

    // Video tab: indexes into the adapter and mode lists.
    int adapter = 0;
    int mode = 0;
    bool texture32 = false;
    bool depth24 = false;

    // Config tab: the settings table as text.
    std::string configtext;
};

} // namespace WINDOW
