#include "similar/Assignment.h"

#include <cstddef>
#include <limits>

namespace pl {

using std::size_t;

namespace {

// The shortest augmenting path method with potentials, for n <= m: each
// row in turn is added to the pairing by the cheapest change of it, in
// n * n * m steps. Index 0 of the columns stands for "not yet paired".
std::vector<int> RowsIntoColumns(const std::vector<double>& cost, int n, int m) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  std::vector<double> rowPotential(size_t(n) + 1, 0);
  std::vector<double> columnPotential(size_t(m) + 1, 0);
  std::vector<int> rowOf(size_t(m) + 1, 0);  // the row paired with column j (1-based), 0 none
  std::vector<int> way(size_t(m) + 1, 0);
  std::vector<double> least(size_t(m) + 1);
  std::vector<char> used(size_t(m) + 1);
  for (int row = 1; row <= n; ++row) {
    rowOf[0] = row;
    int column = 0;
    least.assign(least.size(), kNone);
    used.assign(used.size(), 0);
    do {
      used[size_t(column)] = 1;
      const int r = rowOf[size_t(column)];
      double delta = kNone;
      int next = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[size_t(j)]) continue;
        const double reduced = cost[size_t(r - 1) * size_t(m) + size_t(j - 1)] -
                               rowPotential[size_t(r)] - columnPotential[size_t(j)];
        if (reduced < least[size_t(j)]) {
          least[size_t(j)] = reduced;
          way[size_t(j)] = column;
        }
        if (least[size_t(j)] < delta) {
          delta = least[size_t(j)];
          next = j;
        }
      }
      for (int j = 0; j <= m; ++j) {
        if (used[size_t(j)]) {
          rowPotential[size_t(rowOf[size_t(j)])] += delta;
          columnPotential[size_t(j)] -= delta;
        } else {
          least[size_t(j)] -= delta;
        }
      }
      column = next;
    } while (rowOf[size_t(column)] != 0);
    // The path found, followed back: each column on it takes the row before.
    do {
      const int previous = way[size_t(column)];
      rowOf[size_t(column)] = rowOf[size_t(previous)];
      column = previous;
    } while (column != 0);
  }
  std::vector<int> columnOf(size_t(n), -1);
  for (int j = 1; j <= m; ++j) {
    if (rowOf[size_t(j)] != 0) columnOf[size_t(rowOf[size_t(j)] - 1)] = j - 1;
  }
  return columnOf;
}

}  // namespace

std::vector<int> AssignAtLeastCost(const std::vector<float>& cost, int rows, int columns) {
  if (rows <= 0) return {};
  if (columns <= 0) return std::vector<int>(size_t(rows), -1);
  if (rows <= columns) {
    return RowsIntoColumns(std::vector<double>(cost.begin(), cost.end()), rows, columns);
  }
  // More rows than columns: the columns are paired into the rows.
  std::vector<double> turned(size_t(rows) * size_t(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c)
      turned[size_t(c) * size_t(rows) + size_t(r)] = cost[size_t(r) * size_t(columns) + size_t(c)];
  }
  const std::vector<int> rowOfColumn = RowsIntoColumns(turned, columns, rows);
  std::vector<int> columnOf(size_t(rows), -1);
  for (int c = 0; c < columns; ++c) {
    if (rowOfColumn[size_t(c)] >= 0) columnOf[size_t(rowOfColumn[size_t(c)])] = c;
  }
  return columnOf;
}

}  // namespace pl
