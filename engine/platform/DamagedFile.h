#pragma once

#include <functional>
#include <string>

namespace engine {

// Where the engine reports a resource file that a player's install needs but that cannot be
// used: a picture that does not decode, a property list that does not parse, a font whose
// description is missing or broken. Each file is reported once per process however often it
// is asked for, so whoever listens can show one message per damaged file rather than one per
// picture or text that needed it. Without a handler the report goes to stderr. Main thread only.
using DamagedFileHandler = std::function<void(const std::string& path, const std::string& reason)>;

// Replaces the handler; nullptr restores the stderr default.
void setDamagedFileHandler(DamagedFileHandler handler);

// Reports `path` (as the engine names it: full path or resource name) with a short reason.
// Returns true when this was the first report of the file (the handler ran).
bool reportDamagedFile(const std::string& path, const std::string& reason);

// Whether `path` has been reported since the last reset.
bool isReportedDamaged(const std::string& path);

// Forgets every report (the handler stays). Tests only.
void resetDamagedFileReports();

}  // namespace engine
