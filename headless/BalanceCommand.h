#pragma once

// The balance mode: the game bot plays every level of a range with several seeds on the null
// renderer, one worker process per seed (each with its own generator and store), as many at
// once as the machine has cores unless options.jobs says; then writes balance.csv (one row per
// level and seed, BalanceRun.h) and balance.png (BalanceChart.h) into options.out, both headed
// by how long the run took and the multiple of real time it ran at. Each seed's log of what the
// bot did is left beside them (seed-N.log).
//
// Returns 0 when every seed played its range, 1 when one failed (the rows of the others are
// still written).

struct HeadlessOptions;

int runBalance(const HeadlessOptions& options);
