/*
 * Keeps one process-wide handler and a set of paths already reported, so that repeated reports of
 * a file are swallowed until the set is cleared.
 */
#include "engine/platform/DamagedFile.h"

#include <cstdio>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {

struct Reports {
    DamagedFileHandler handler;
    std::unordered_set<std::string> reported;
};

Reports& reports() {
    static Reports r;
    return r;
}

}  // namespace

void setDamagedFileHandler(DamagedFileHandler handler) {
    reports().handler = std::move(handler);
}

bool reportDamagedFile(const std::string& path, const std::string& reason) {
    Reports& r = reports();
    // The path is recorded before the handler runs, so a handler that reports the same path again
    // gets false instead of recursing.
    if (!r.reported.insert(path).second) {
        return false;
    }
    if (r.handler) {
        r.handler(path, reason);
    } else {
        std::fprintf(stderr, "damaged file %s: %s\n", path.c_str(), reason.c_str());
    }
    return true;
}

bool isReportedDamaged(const std::string& path) {
    return reports().reported.count(path) != 0;
}

void resetDamagedFileReports() {
    reports().reported.clear();
}

}  // namespace engine
