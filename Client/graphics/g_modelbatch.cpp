/*
 * Groups opaque models by pointer with their world matrices. Every group goes out through
 * RenderBatch when a non-opaque model arrives or Draw is called.
 */
#include "Client/graphics/g_modelbatch.h"

#include "Client/graphics/g_modelbase.h"

namespace GRAPHICS {

bool cModelBatch::Add(cModelBase* model, const MATH::cMatrix* world)
{
    if (!model->Opaque()) {
        Draw();
        return false;
    }
    // A handful of models in a scene: a walk is quicker than a map.
    for (size_t i = 0; i < used_; ++i) {
        if (groups_[i].first == model) {
            groups_[i].second.push_back(world);
            return true;
        }
    }
    // Slots past used_ are reused, and assign drops whatever matrices the slot held last time.
    if (used_ == groups_.size())
        groups_.emplace_back();
    groups_[used_].first = model;
    groups_[used_].second.assign(1, world);
    ++used_;
    return true;
}

void cModelBatch::Before(cModelBase* model)
{
    // A null model flushes as well.
    if (used_ && (!model || !model->Opaque()))
        Draw();
}

void cModelBatch::Draw()
{
    for (size_t i = 0; i < used_; ++i)
        groups_[i].first->RenderBatch(groups_[i].second);
    used_ = 0;
}

} // namespace GRAPHICS
