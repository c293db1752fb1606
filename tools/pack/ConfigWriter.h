#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ResourceWriter.h"

namespace pack {

// The keys and values of "qv.ini" (keys in UTF-8 here; the file holds them in GBK).
const std::vector<std::pair<std::string, std::string>>& gameIniEntries();

// Writes "qv.ini": the entries as GBK text, enciphered with the framework cipher.
void writeGameIni(ResourceWriter& out);

// Writes "qvfiles.dat": every file of the resource folder (itself included), one path per
// line in byte order, as one zlib stream. Call it last.
void writeFileList(ResourceWriter& out);

}  // namespace pack
