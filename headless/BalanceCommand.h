#pragma once

// The balance report: the autoplay bot plays every level of a range with several seeds on
// the null renderer, one worker process per seed (each with its own generator and store), as
// many at once as the machine has cores unless told; then writes balance.csv (one row per
// level and seed, BalanceRun.h) and balance.png (BalanceChart.h), both headed by how long the
// run took and the multiple of real time it ran at. Each seed's log of what the bot did is
// left beside them (seed-N.log).
//
// "--balance [--levels A-B] [--seeds N] [--out DIR] [--jobs J] [--resources RES]": levels
// 1-200, 3 seeds, DIR "balance" (made when missing) unless told. Returns 0 when every seed
// played its range, 1 when one failed (the rows of the others are still written), 2 on bad
// arguments.
int balanceMain(int argc, char** argv);
