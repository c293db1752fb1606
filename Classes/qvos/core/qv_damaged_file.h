#pragma once
// Makes a damaged resource visible: the engine reports each file it cannot use once (see
// engine/platform/DamagedFile.h); the framework then logs the file and the reason and shows one
// message box for it, titled "文件损坏" (file damaged), so a player with a broken install is told
// which file to blame instead of seeing pictures or texts quietly missing.

#include <string>

// Routes the engine's damaged-file reports to the log and a message box. Called at start-up.
void qv_damagedFileInstall();

// Reports a resource file the framework itself cannot use (the resource list, a sheet's
// texture); UTF-8 path, once per file like the engine's own reports.
void qv_damagedFileReport(const std::string& path, const std::string& reason);
