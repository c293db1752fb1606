#pragma once

#include <string>

namespace pack {

// Finds the file of an installed font through fontconfig ("DejaVu Sans:bold"), so that no
// machine path is written into the tool. Empty when fontconfig knows no such font.
std::string findFontFile(const std::string& pattern);

}  // namespace pack
