/*
 * Spreads the seeds over forked worker processes and joins what they wrote into one table and one
 * chart. A worker hands its results over through a part file and its exit status, and the parent
 * reads the part files once the waiting loop is over. The rows are then sorted, totalled, written
 * as CSV and passed to the chart. A worker that fails is counted and turns the final status into
 * 1, but the other seeds go on.
 */
#include "BalanceCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BalanceChart.h"
#include "BalanceRun.h"
#include "HeadlessCommandLine.h"

namespace {

std::string partFile(const HeadlessOptions& o, int seed) {
    return o.out + "/seed-" + std::to_string(seed) + ".csv";
}

// One seed in this (forked) process: its rows go to its part file as they come, then a
// "frames N" line; its log to the seed's log file.
[[noreturn]] void runWorker(const HeadlessOptions& o, int seed) {
    const std::string log = o.out + "/seed-" + std::to_string(seed) + ".log";
    if (!std::freopen(log.c_str(), "w", stdout)) {
        _exit(1);
    }
    // With line buffering the log holds each finished line even if the process dies. The mode has
    // to be set before anything is printed to the reopened stream.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::ofstream part(partFile(o, seed), std::ios::trunc);
    BalanceRunSettings settings;
    settings.first = o.firstLevel;
    settings.last = o.lastLevel;
    settings.seed = static_cast<std::uint32_t>(seed);
    settings.resources = o.resources;
    const BalanceRunOutcome outcome = runBalanceSeed(settings, [&](const BalanceRow& row) {
        // Flushing after each row means that a worker which dies midway still leaves its finished
        // rows for the parent.
        part << row.csv() << "\n" << std::flush;
        // stdout leads to the log file by now, so progress goes to stderr, which the worker still
        // shares with the parent.
        std::fprintf(stderr, "seed %d: level %d %s, %d star(s), score %d, %d coins\n", seed,
                     row.level, row.won ? "won" : "lost", row.stars, row.score, row.coins);
    });
    part << "frames " << outcome.frames << "\n";
    part.close();
    if (!outcome.ok) {
        std::fprintf(stderr, "seed %d FAILED: %s\n", seed, outcome.failure.c_str());
    }
    // _exit runs no destructors or exit handlers and flushes no streams, so the part file is
    // closed and the log flushed by hand before it.
    std::fflush(stdout);
    _exit(outcome.ok ? 0 : 1);
}

// Reads a seed's part file: its rows and the frames it played.
void readPart(const std::string& file, std::vector<BalanceRow>& rows, long long& frames) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        BalanceRow row;
        long long played = 0;
        // A line that is neither a row nor a frame count, such as one cut short, is passed over.
        // Frames are added to the caller's total, so one counter serves all the seeds.
        if (BalanceRow::fromCsv(line, row)) {
            rows.push_back(row);
        } else if (std::sscanf(line.c_str(), "frames %lld", &played) == 1) {
            frames += played;
        }
    }
}

}  // namespace

int runBalance(const HeadlessOptions& o) {
    std::error_code made;
    std::filesystem::create_directories(o.out, made);
    if (made || !std::filesystem::is_directory(o.out)) {
        std::fprintf(stderr, "balance: cannot make the folder %s\n", o.out.c_str());
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one. On 8
    // cores, 20 seeds get 8 workers and 3 seeds get 3.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = std::min(o.seeds, o.jobs > 0 ? o.jobs : cores);
    std::printf("balance: levels %d-%d, %d seed(s), %d worker(s), out %s\n", o.firstLevel,
                o.lastLevel, o.seeds, jobs, o.out.c_str());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, int> running;  // worker pid -> seed
    int nextSeed = 1;
    int failed = 0;
    while (nextSeed <= o.seeds || !running.empty()) {
        if (nextSeed <= o.seeds && static_cast<int>(running.size()) < jobs) {
            // Output still buffered at the fork would exist in both processes and could be written
            // twice.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                runWorker(o, nextSeed);
            }
            if (pid < 0) {
                std::fprintf(stderr, "balance: cannot start a worker\n");
                return 1;
            }
            running[pid] = nextSeed++;
            // Starting goes on until the places are full or the seeds run out; only then does the
            // parent wait for a worker to end.
            continue;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            break;
        }
        auto found = running.find(done);
        if (found == running.end()) {
            continue;
        }
        // A worker killed by a signal has no exit status, so it is counted as failed alongside
        // those that return nonzero.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            std::fprintf(stderr, "balance: seed %d failed (see %s/seed-%d.log)\n", found->second,
                         o.out.c_str(), found->second);
        }
        running.erase(found);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<BalanceRow> rows;
    long long frames = 0;
    for (int seed = 1; seed <= o.seeds; ++seed) {
        readPart(partFile(o, seed), rows, frames);
        std::error_code ignored;
        std::filesystem::remove(partFile(o, seed), ignored);
    }
    std::sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });
    // For example, 36000 frames are 600 s of game time; played in 10 s of wall time, the header
    // gives 60x.
    const double gameSeconds = static_cast<double>(frames) / 60.0;
    char header[256];
    std::snprintf(header, sizeof header,
                  "levels %d-%d x %d seed(s) on %d worker(s): %.1f s, %.0f s of game time, %.0fx "
                  "real time",
                  o.firstLevel, o.lastLevel, o.seeds, jobs, wall, gameSeconds,
                  wall > 0 ? gameSeconds / wall : 0.0);
    const std::string csvFile = o.out + "/balance.csv";
    std::ofstream csv(csvFile, std::ios::trunc);
    csv << "# zorblix balance: " << header << "\n" << BalanceRow::csvHeader() << "\n";
    int wins = 0, stars = 0;
    for (const BalanceRow& row : rows) {
        csv << row.csv() << "\n";
        wins += row.won ? 1 : 0;
        stars += row.stars;
    }
    // Closing writes out what is still buffered, so the test after it also catches an error that
    // shows up late, such as a full disk.
    csv.close();
    if (!csv) {
        std::fprintf(stderr, "balance: cannot write %s\n", csvFile.c_str());
        return 1;
    }
    std::string error;
    const std::string pngFile = o.out + "/balance.png";
    if (!drawBalanceChart(rows, "Zorblix balance: " + std::string(header), pngFile, &error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    std::printf("balance: %s\n", header);
    std::printf("balance: %zu rows, %d won (%.0f%%), %.2f stars a level; %s and %s\n", rows.size(),
                wins, rows.empty() ? 0.0 : 100.0 * wins / rows.size(),
                rows.empty() ? 0.0 : static_cast<double>(stars) / rows.size(), csvFile.c_str(),
                pngFile.c_str());
    return failed == 0 ? 0 : 1;
}
