#pragma once
// Small terrain models made by hand for the TOLM tests: a mesh from points and triangles (the
// neighbours, the point links and the outer-edge chain worked out), and planar grid models.
#include <array>
#include <functional>
#include <vector>

#include "support/model_check.hpp"

namespace tolm_models {

using XYZ = model_check::XYZ;

// Mesh of the given points (point 1 first, at the model centre) and triangles (vertex numbers
// from 1, any orientation). Neighbours, PTRI, PNEXT and BSTART are filled in.
using model_check::make_mesh;

// An n x n grid (n odd) of the given spacing centred on the model centre, each cell cut by its
// diagonal from lower left to upper right (alternating with the other diagonal, cell by cell,
// when `alternate`); z = elevation(x, y) in model coordinates.
model_check::Mesh grid_mesh(int n, float spacing, const std::function<float(float, float)>& elevation,
                            bool alternate = false);

}  // namespace tolm_models
