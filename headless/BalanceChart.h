#pragma once

#include <string>
#include <vector>

#include "BalanceRun.h"

// The balance report's picture, drawn with Cairo: the win rate (bars) and the mean stars (a
// line) of every level over 1..200 in two panels, with axes, labels, the ten bags of twenty
// levels marked, and `title` on top. Levels without rows are left blank.
bool drawBalanceChart(const std::vector<BalanceRow>& rows, const std::string& title,
                      const std::string& file, std::string* error);
