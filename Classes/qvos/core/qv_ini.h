#pragma once
// The framework's INI configuration: packaged INI files (plain, or enciphered with the framework
// cipher) are read lazily on their first lookup and kept in one process-wide cache of
// file -> section -> key -> value. Names and values are byte strings compared byte for byte;
// nothing is converted, so a file must be written in the encoding of the keys that look it up
// (GBK for the plain getters, UTF-8 for the U8 getters).
//
// Authoring errors are never silent and never fatal: a malformed file or a failed lookup shows
// a message box and the lookup answers with an empty string (0 for the numeric getters).
// Main thread only; the cache has no lock.

#include <map>
#include <string>

// The file and section every lookup uses unless told otherwise. Constant-initialised, so they
// are ready before any other static initialiser of the program runs.
inline constexpr char QV_INI_DEFAULT_FILE[] = "qv.ini";
inline constexpr char QV_INI_DEFAULT_SECTION[] = "";

// Key -> value of one section, and section name -> section of one file (the unnamed default
// section is ""). Ordered by plain byte comparison.
using QvIniSection = std::map<std::string, std::string>;
using QvIniSections = std::map<std::string, QvIniSection>;

// [SECTION] Lookups
// Every string getter returns a reference into the cache, or to a static empty string when the
// lookup fails. The reference stays valid until the process ends: a reload installs the new
// sections beside the old ones instead of freeing them, so a reference taken before a reload
// keeps the value it had then (look the key up again to see the reloaded value).

// The value of `key`. An empty key shows the box "Error" / "键值不合法,0长度"; a key that starts
// or ends with a space or tab is looked up without its surrounding blanks.
const std::string& qv_iniChar(const std::string& key,
                              const std::string& section = QV_INI_DEFAULT_SECTION,
                              const std::string& file = QV_INI_DEFAULT_FILE);
// The value read like strtol in base 10 (leading blanks and sign, digits up to the first other
// byte, 0 when there are none); a value outside the int range gives INT_MIN or INT_MAX.
int qv_iniInt(const std::string& key, const std::string& section = QV_INI_DEFAULT_SECTION,
              const std::string& file = QV_INI_DEFAULT_FILE);
// The value read like strtod and narrowed to single precision (too large a magnitude gives an
// infinity of its sign).
float qv_iniFloat(const std::string& key, const std::string& section = QV_INI_DEFAULT_SECTION,
                  const std::string& file = QV_INI_DEFAULT_FILE);

// The same three for files written in UTF-8: a key (GBK, as written in the game's source) that
// is not pure ASCII is converted to UTF-8 before the lookup. Section and file are used as given.
const std::string& qv_iniCharU8(const std::string& key,
                                const std::string& section = QV_INI_DEFAULT_SECTION,
                                const std::string& file = QV_INI_DEFAULT_FILE);
int qv_iniIntU8(const std::string& key, const std::string& section = QV_INI_DEFAULT_SECTION,
                const std::string& file = QV_INI_DEFAULT_FILE);
float qv_iniFloatU8(const std::string& key, const std::string& section = QV_INI_DEFAULT_SECTION,
                    const std::string& file = QV_INI_DEFAULT_FILE);

// The lookup behind every getter (mind the argument order). Loads the file on first use and
// shows a box for a file that cannot be had, a missing section or a missing key; each failed
// lookup shows its box again.
const std::string& qv_iniCacheLoad(const std::string& file, const std::string& section,
                                   const std::string& key);

// [SECTION] Loading

// Reads `file` from the resource directory (a missing file reads as empty), deciphers it when
// it carries the cipher signature, parses it and replaces the file's cached sections. A name
// containing "desktop.ini" is never loaded. Always true.
bool qv_iniReload(const std::string& file);

// Parses a whole INI text. `file` is used only in messages. A malformed line shows its box and
// makes the whole result empty (not even the default section).
QvIniSections qv_iniParse(const std::string& bytes, const std::string& file);

// Start-up check, once per process: the first packaged ".ini" file that is not enciphered
// raises one box "INI没有加密编码". Loads nothing into the cache.
void qv_iniInit();

// Writes every cached file, section and key as GBK text with CR LF line ends to
// qv_fileGetSavePath(name). True when the file was written whole.
bool qv_iniDumpToFile(const std::string& name);

// Frees the whole cache, the sections kept alive by reloads included, and re-arms qv_iniInit:
// every reference handed out before is invalid afterwards. For tests and fuzzing, which reload
// without end; the game never calls it.
void qv_iniResetForTests();
