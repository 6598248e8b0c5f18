#pragma once
// The cache of models loaded from .kmf files, one per (group, index): group
// 0 ships (index = ship type), group 1 effect models. A model that failed to
// load stays null and is tried again at the next request.
#include <boost/scoped_ptr.hpp>
#include "platform/win32/w32_types.h"

namespace FILEIO { class cModelLoader; }

namespace GRAPHICS {

class cModelBase;

class cModelManager
{
public:
    static constexpr WORD kGroups = 5;
    static constexpr WORD kIndexes = 10;

    cModelManager();
    ~cModelManager();
    cModelManager(const cModelManager&) = delete;
    cModelManager& operator=(const cModelManager&) = delete;

    // Null, with a log line, for a group or index outside the table.
    cModelBase* GetModel(WORD group, WORD index);

    cModelBase* models_[kGroups][kIndexes];
    boost::scoped_ptr<FILEIO::cModelLoader> loader_;
};

} // namespace GRAPHICS
