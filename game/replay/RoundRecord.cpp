/*
 * Turns a recorded round into text and back, and names the point where a replay left the
 * recording. The text is a header line with the setup, seed and size, then one line per touch in
 * frame order, then an optional end line with the result and the board hashes of the advances.
 * Writing and reading rely on the same words and keys, so a change on one side needs the same
 * change on the other. Reading stops at the first problem and describes it in the error text.
 */
#include "game/replay/RoundRecord.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

constexpr const char* kMagic = "zorblix-round";
constexpr int kMaxFrame = 100000000;
constexpr int kMaxSize = 8192;

// The words must match the table in phaseOf, or a written touch could not be read back. The last
// return is for a value outside the enum's names.
const char* phaseName(RoundRecord::Phase phase) {
    switch (phase) {
        case RoundRecord::Phase::Down:
            return "down";
        case RoundRecord::Phase::Move:
            return "move";
        case RoundRecord::Phase::Up:
            return "up";
        case RoundRecord::Phase::Cancel:
            return "cancel";
    }
    return "down";
}

bool phaseOf(const std::string& name, RoundRecord::Phase& phase) {
    static const std::map<std::string, RoundRecord::Phase> phases = {
        {"down", RoundRecord::Phase::Down},
        {"move", RoundRecord::Phase::Move},
        {"up", RoundRecord::Phase::Up},
        {"cancel", RoundRecord::Phase::Cancel}};
    auto found = phases.find(name);
    if (found == phases.end()) {
        return false;
    }
    phase = found->second;
    return true;
}

// Only 1, 0 and an unset reason survive a round trip: readEnd turns "time" into 1 and "full" into
// 0, and leaves the reason unset for "-".
const char* reasonName(const std::optional<int>& reason) {
    if (!reason) {
        return "-";
    }
    return *reason == 1 ? "time" : "full";
}

bool wholeNumber(const std::string& text, long low, long high, long& value) {
    // strtol would let an empty text pass as 0, because its end pointer is then at the terminator
    // at once.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // errno catches numbers too big for a long, and the end test refuses trailing text such as
    // 12x. The value is written even when the result is false.
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool decimal(const std::string& text, float low, float high, float& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // strtof reads nan and inf as numbers and gives infinity on overflow; isfinite refuses all of
    // these.
    return *end == '\0' && std::isfinite(value) && value >= low && value <= high;
}

// "key=value" words after the first `skip` words of `line`.
bool fields(const std::string& line, size_t skip, std::map<std::string, std::string>& out) {
    std::istringstream words(line);
    std::string word;
    for (size_t i = 0; i < skip; ++i) {
        words >> word;
    }
    while (words >> word) {
        const size_t eq = word.find('=');
        // Only the first = splits, so a value may hold another one or be empty, as in hashes= for
        // a round with no advances. emplace reports a key already seen.
        if (eq == std::string::npos || eq == 0 ||
            !out.emplace(word.substr(0, eq), word.substr(eq + 1)).second) {
            return false;
        }
    }
    return true;
}

// Reads the header and end lines' fields one by one, remembering the first that is wrong.
class FieldReader {
public:
    FieldReader(const std::map<std::string, std::string>& fields, std::string* error)
        : fields_(fields), error_(error) {}

    bool number(const char* key, long low, long high, long& value) {
        // After the first failure nothing more is parsed or reported, so callers can read field
        // after field and test once at the end.
        if (!failed_ && !wholeNumber(get(key), low, high, value)) {
            fail(key);
        }
        return !failed_;
    }
    bool number(const char* key, long low, long high, int& value) {
        long wide = 0;
        if (number(key, low, high, wide)) {
            value = static_cast<int>(wide);
        }
        return !failed_;
    }
    const std::string& get(const char* key) {
        static const std::string none;
        auto found = fields_.find(key);
        // A missing field reads as empty text, which the number parsers refuse. The static string
        // keeps the returned reference valid.
        return found == fields_.end() ? none : found->second;
    }
    void fail(const char* key) {
        if (!failed_) {
            failed_ = true;
            *error_ = std::string("bad or missing ") + key + "=";
        }
    }
    bool failed() const { return failed_; }

private:
    const std::map<std::string, std::string>& fields_;
    std::string* error_;
    bool failed_ = false;
};

bool readHeader(const std::string& line, RoundRecord& r, std::string* error) {
    std::istringstream words(line);
    std::string magic;
    long version = 0;
    std::string versionText;
    words >> magic >> versionText;
    if (magic != kMagic) {
        *error =
            std::string("not a recorded round (the first line must start with ") + kMagic + ")";
        return false;
    }
    // Checked before the fields, so a record in another format is reported by its version and not
    // as a bad field.
    if (!wholeNumber(versionText, 0, 1000000, version) || version != RoundRecord::kVersion) {
        *error = "version " + versionText + " is not one this build reads (it reads " +
                 std::to_string(RoundRecord::kVersion) + ")";
        return false;
    }
    std::map<std::string, std::string> f;
    if (!fields(line, 2, f)) {
        *error = "header fields must be distinct key=value words";
        return false;
    }
    FieldReader in(f, error);
    long seed = 0, tip = 0;
    in.number("level", 1, 200, r.setup.level);
    const std::string& props = in.get("props");
    if (!in.failed() && props.size() != r.setup.propTaken.size()) {
        in.fail("props");
    }
    for (size_t i = 0; !in.failed() && i < props.size(); ++i) {
        if (props[i] != '0' && props[i] != '1') {
            in.fail("props");
        } else {
            r.setup.propTaken[i] = props[i] == '1';
        }
    }
    if (!in.failed() && !decimal(in.get("continue"), 0.f, 1000.f, r.setup.continueTime)) {
        in.fail("continue");
    }
    in.number("carried", 0, 100000000, r.setup.carriedScore);
    in.number("tip", 0, 1, tip);
    in.number("seed", 0, 0xFFFFFFFFL, seed);
    const std::string& size = in.get("size");
    char tail = 0;
    // The extra %c finds text after the height: 960x640 converts two items and passes, 960x640px
    // converts three and is refused.
    if (!in.failed() &&
        (std::sscanf(size.c_str(), "%dx%d%c", &r.width, &r.height, &tail) != 2 || r.width <= 0 ||
         r.height <= 0 || r.width > kMaxSize || r.height > kMaxSize)) {
        in.fail("size");
    }
    r.setup.advanceTipPending = tip != 0;
    r.seed = static_cast<std::uint32_t>(seed);
    return !in.failed();
}

bool readAdvances(const std::string& text, std::vector<RoundRecord::Advance>& out) {
    // Empty text means no advances; a missing hashes field looks the same.
    if (text.empty()) {
        return true;
    }
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        RoundRecord::Advance a;
        unsigned hash = 0;
        char tail = 0;
        // An item is frame:hash, such as 120:0a1b2c3d. At most eight hex digits are taken, so a
        // ninth lands in tail and makes the count 3.
        if (std::sscanf(item.c_str(), "%d:%8x%c", &a.frame, &hash, &tail) != 2 || a.frame < 1) {
            return false;
        }
        a.hash = hash;
        out.push_back(a);
    }
    return true;
}

bool readEnd(const std::string& line, RoundRecord::End& end, std::string* error) {
    std::map<std::string, std::string> f;
    if (!fields(line, 1, f)) {
        *error = "end fields must be distinct key=value words";
        return false;
    }
    FieldReader in(f, error);
    long won = 0;
    in.number("frame", 1, kMaxFrame, end.frame);
    in.number("won", 0, 1, won);
    in.number("score", 0, 1000000000, end.score);
    in.number("events", 0, 1000000000, end.scoreEvents);
    in.number("stars", 0, 3, end.stars);
    const std::string& reason = in.get("reason");
    if (reason == "time") {
        end.endReason = 1;
    } else if (reason == "full") {
        end.endReason = 0;
    } else if (reason != "-") {
        in.fail("reason");
    }
    if (!in.failed() && !readAdvances(in.get("hashes"), end.advances)) {
        in.fail("hashes");
    }
    end.won = won != 0;
    return !in.failed();
}

bool readTouch(const std::string& line, RoundRecord::Touch& touch) {
    std::istringstream words(line);
    std::string frame, phase, x, y, extra;
    words >> frame >> phase >> x >> y;
    long value = 0;
    // A fifth word is refused here; missing words stay empty and fail their own parser.
    if (words >> extra || !wholeNumber(frame, 1, kMaxFrame, value) ||
        !phaseOf(phase, touch.phase) || !decimal(x, -100000.f, 100000.f, touch.x) ||
        !decimal(y, -100000.f, 100000.f, touch.y)) {
        return false;
    }
    touch.frame = static_cast<int>(value);
    return true;
}

}  // namespace

std::string RoundRecord::write() const {
    std::string props;
    for (bool taken : setup.propTaken) {
        props += taken ? '1' : '0';
    }
    char line[256];
    std::snprintf(
        line, sizeof line,
        "%s %d level=%d props=%s continue=%g carried=%d tip=%d seed=%" PRIu32 " size=%dx%d\n",
        kMagic, kVersion, setup.level, props.c_str(), static_cast<double>(setup.continueTime),
        setup.carriedScore, setup.advanceTipPending ? 1 : 0, seed, width, height);
    std::string text = line;
    for (const Touch& t : touches) {
        // Two decimals are kept: a position of 123.456 is stored as 123.46, so a record read back
        // can differ slightly from the one in memory.
        std::snprintf(line, sizeof line, "%d %s %.2f %.2f\n", t.frame, phaseName(t.phase),
                      static_cast<double>(t.x), static_cast<double>(t.y));
        text += line;
    }
    if (end) {
        text += "end " + describe(*end) + " hashes=";
        for (size_t i = 0; i < end->advances.size(); ++i) {
            std::snprintf(line, sizeof line, "%s%d:%08" PRIx32, i ? "," : "",
                          end->advances[i].frame, end->advances[i].hash);
            text += line;
        }
        text += "\n";
    }
    return text;
}

bool RoundRecord::read(const std::string& text, RoundRecord& record, std::string* error) {
    // Filled on the side and moved out only on success, so a failed read leaves the caller's
    // record as it was.
    RoundRecord r;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool header = false;
    std::string problem;
    while (std::getline(lines, line)) {
        // Blank and # lines count too, so that the number in an error matches the line in the
        // text.
        ++number;
        // getline leaves the carriage return of a CRLF line ending in place.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        line = line.substr(first);
        bool ok = true;
        if (!header) {
            ok = readHeader(line, r, &problem);
            header = true;
        } else if (r.end) {
            problem = "nothing may follow the end line";
            ok = false;
        } else if (line.compare(0, 4, "end ") == 0 || line == "end") {
            r.end.emplace();
            ok = readEnd(line, *r.end, &problem);
        } else {
            Touch touch;
            ok = readTouch(line, touch);
            if (!ok) {
                problem = "a touch is \"FRAME down|move|up|cancel X Y\"";
            } else if (!r.touches.empty() && touch.frame < r.touches.back().frame) {
                // Several touches may share a frame; only a step back is refused.
                problem = "touches must come in frame order";
                ok = false;
            } else {
                r.touches.push_back(touch);
            }
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (!header) {
        *error = "empty file: no header line";
        return false;
    }
    record = std::move(r);
    return true;
}

// write stores this text and firstDifference compares it, so its keys must stay those that readEnd
// asks for.
std::string RoundRecord::describe(const End& end) {
    char text[160];
    std::snprintf(text, sizeof text, "frame=%d won=%d score=%d events=%d stars=%d reason=%s",
                  end.frame, end.won ? 1 : 0, end.score, end.scoreEvents, end.stars,
                  reasonName(end.endReason));
    return text;
}

std::string RoundRecord::firstDifference(const End& expected, const End& actual) {
    const std::vector<Advance>& a = expected.advances;
    const std::vector<Advance>& b = actual.advances;
    char text[200];
    // Advances are compared in pairs by position, up to the end of the longer list. With recorded
    // frames 60, 120 and replayed frames 60, 150 the second pair differs, and the answer names
    // frame 120.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i < a.size() && i < b.size() && a[i] == b[i]) {
            continue;
        }
        // The earlier of the two frames is where the rounds first went apart.
        if (i >= b.size() || (i < a.size() && a[i].frame < b[i].frame)) {
            // If the replay has no entry here, the loop condition guarantees a recorded one. The
            // temporary string lives until the end of this statement, so its c_str must not be
            // kept in a variable.
            std::snprintf(text, sizeof text,
                          "first difference at frame %d: recorded advance %zu with board %08" PRIx32
                          ", replay %s",
                          a[i].frame, i + 1, a[i].hash,
                          i < b.size()
                              ? ("advanced later, at frame " + std::to_string(b[i].frame)).c_str()
                              : "did not advance again");
        } else if (i >= a.size() || b[i].frame < a[i].frame) {
            std::snprintf(text, sizeof text,
                          "first difference at frame %d: replay advance %zu with board %08" PRIx32
                          ", recorded %s",
                          b[i].frame, i + 1, b[i].hash,
                          i < a.size()
                              ? ("advanced later, at frame " + std::to_string(a[i].frame)).c_str()
                              : "had no such advance");
        } else {
            // Both entries exist and share a frame here, so the boards are what differs.
            std::snprintf(text, sizeof text,
                          "first difference at frame %d: board after advance %zu is %08" PRIx32
                          ", recorded %08" PRIx32,
                          b[i].frame, i + 1, b[i].hash, a[i].hash);
        }
        return text;
    }
    // Reached when the advances agree. The results are compared as text, so only a difference that
    // describe prints is noticed.
    const std::string want = describe(expected);
    const std::string got = describe(actual);
    if (want != got) {
        return "first difference at frame " +
               std::to_string(std::min(expected.frame, actual.frame)) + ": the round ended with " +
               got + ", recorded " + want;
    }
    return "";
}
