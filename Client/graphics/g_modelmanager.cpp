/*
 * Keeps a fixed table of model pointers, loads each entry through the loader on first request, and
 * deletes every loaded model on destruction.
 */
#include "Client/graphics/g_modelmanager.h"

#include <string>

#include "Client/fileio/f_modelloader.h"
#include "Client/graphics/g_basicmodel.h"
#include "Client/processing/p_log.h"

namespace GRAPHICS {

cModelManager::cModelManager() : loader_(new FILEIO::cModelLoader())
{
    for (auto& group : models_)
        for (cModelBase*& m : group)
            m = nullptr;
}

cModelManager::~cModelManager()
{
    loader_.reset();
    for (auto& group : models_) {
        for (cModelBase*& m : group) {
            delete m;
            m = nullptr;
        }
    }
}

cModelBase* cModelManager::GetModel(WORD group, WORD index)
{
    // WORD is unsigned, so only the upper bounds need checking.
    if (group >= kGroups || index >= kIndexes) {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Model " + std::to_string(group) + "/" + std::to_string(index) + " is outside the table");
        return nullptr;
    }
    cModelBase*& entry = models_[group][index];
    // Written through the reference, so a loaded model lands in the table.
    if (!entry)
        entry = loader_->Load(group, index);
    return entry;
}

} // namespace GRAPHICS
