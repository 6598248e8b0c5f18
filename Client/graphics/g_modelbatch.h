#pragma once
// The copies of each opaque model to draw this frame, gathered while the
// scene is walked and drawn model by model: the model's buffers and material
// are set once for all its copies. Only models that draw the same picture in
// any order are gathered (see cModelBase::Opaque); anything else is drawn in
// its place in the walk, after what was gathered before it.
#include <cstddef>
#include <utility>
#include <vector>
#include "Shared/math/m_matrix.h"

namespace GRAPHICS {

class cModelBase;

class cModelBatch
{
public:
    // Gathers a copy of an opaque model; the world matrix must stay where it
    // is until Draw. Any other model is not taken (false): what was gathered
    // is drawn, and the caller draws the model now.
    bool Add(cModelBase* model, const MATH::cMatrix* world);
    // Before a model is drawn at once: what was gathered is drawn first
    // unless the model is opaque.
    void Before(cModelBase* model);
    // Every model in the order first added, then empty again.
    void Draw();

private:
    std::vector<std::pair<cModelBase*, std::vector<const MATH::cMatrix*>>> groups_;
    size_t used_ = 0;   // groups_ beyond this are kept for their storage only
};

} // namespace GRAPHICS
