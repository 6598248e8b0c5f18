#pragma once
// The copies of each model to draw this frame, gathered while the scene is
// walked and drawn model by model at the end: the model's buffers and
// material are set once for all its copies.
#include <cstddef>
#include <utility>
#include <vector>
#include "Shared/math/m_matrix.h"

namespace GRAPHICS {

class cModelBase;

class cModelBatch
{
public:
    // The world matrix must stay where it is until Draw.
    void Add(cModelBase* model, const MATH::cMatrix* world);
    // Every model in the order first added, then empty again.
    void Draw();

private:
    std::vector<std::pair<cModelBase*, std::vector<const MATH::cMatrix*>>> groups_;
    size_t used_ = 0;   // groups_ beyond this are kept for their storage only
};

} // namespace GRAPHICS
