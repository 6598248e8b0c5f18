#pragma once
// The launcher's tab storage: copies one tab's fields into the settings
// table and back, and builds the texts of the Video tab's lists. It works on
// the plain field record, so it runs (and is tested) without a display.
#include <string>
#include <vector>
#include "Client/window/w_loaderfields.h"

namespace FILEIO { class cConfig; }
namespace GRAPHICS { class cEnumeration; }

namespace WINDOW {

class cLoaderSettings
{
public:
    enum { TAB_NONE = -1, TAB_CONNECT = 0, TAB_REGISTER = 1, TAB_VIDEO = 2, TAB_CONFIG = 3 };

    // enumeration may be null: the Video lists then hold only the two fixed
    // modes and no adapter.
    cLoaderSettings(FILEIO::cConfig& config, const GRAPHICS::cEnumeration* enumeration);

    // Writes the fields of the tab into the settings table.
    void Store(int tab, const sLoaderFields& fields);
    // Reads the fields of the tab from the settings table.
    void Load(int tab, sLoaderFields& fields) const;

    // The adapter list: each adapter's description.
    std::vector<std::string> AdapterNames() const;
    // The mode list of one adapter: "Windowed", "Custom", then that adapter's
    // modes in the enumeration's order (entry n is mode n - 2).
    std::vector<std::string> ModeNames(int adapter) const;

private:
    void StoreConnect(const sLoaderFields& fields);
    void StoreVideo(const sLoaderFields& fields);
    void LoadConnect(sLoaderFields& fields) const;
    void LoadVideo(sLoaderFields& fields) const;
    // A string setting; false for a number or an entry without value.
    bool ReadText(const char* name, std::string* value) const;

    FILEIO::cConfig& config_;
    const GRAPHICS::cEnumeration* enumeration_;
};

} // namespace WINDOW
