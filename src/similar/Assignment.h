#pragma once

// The pairing of rows with columns, each with at most one, that pairs as
// many as it can (the smaller side all) at the least sum of their costs: a
// glyph with the one drawing at another size that is its own when the
// nearest for each alone would share one between two.

#include <vector>

namespace pl {

// cost[r * columns + c] is the cost of pairing row r with column c; the
// column of each row, -1 for a row left without one (more rows than
// columns). The same costs always give the same pairing.
std::vector<int> AssignAtLeastCost(const std::vector<float>& cost, int rows, int columns);

}  // namespace pl
