#pragma once
// The packed-image registry: for every picture the sheet that holds it, its size and its design
// position on the artists' canvas, and the loading of sheets on first use. A frame K of a
// sheet is registered twice: K on its full canvas and K + "1" (its png1 name) trimmed to its
// visible pixels, recorded at the centre of those pixels on the canvas. Names and sheet names
// are GBK texts, compared exactly. Main thread only.

#include <string>

#include "engine/base/Geometry.h"
#include "qvos/ui/qv_screen.h"

namespace engine {
class Node;
}

// Sheet record of a stand-alone picture file (no property list behind it), as GBK text.
const std::string& qv_gatePhysicalFileMarker();

// Takes the records of a sheet without touching any texture. A sheet that cannot be read or
// has no "frames" records nothing and is read again next time.
void qv_gateParsePlist(const std::string& sheet);
// Parses if needed, then (once, until qv_gatePurgeCachedData) loads the sheet's texture
// through the texture cache and puts its frames into the sprite-frame cache under K and
// K + "1". The two-argument form loads the image the sheet names for itself (see the .cpp).
void qv_gateCompilePlist(const std::string& sheet);
void qv_gateCompilePlist(const std::string& sheet, const std::string& texture);
// Compiles the sheet recorded for a picture; nothing for a stand-alone file or an unknown name.
void qv_gateCompilePlistForPng1(const std::string& name);
// Routes the sprite-frame cache's add-from-property-list requests to qv_gateCompilePlist, so
// every sheet the engine loads goes through the registry. Called once at framework start-up.
void qv_gateInstallEngineHooks();

// Records: the first record for a name wins, later ones are ignored.
std::string qv_gateGetPlistForPng1(const std::string& name);  // empty when none
void qv_gateAddPlistRecordOfPng1(const std::string& name, const std::string& sheet);
void qv_gateAddPositionRecordOfPng1(const std::string& name, const engine::Vec2& position);
void qv_gateAddSizeRecordOfPng1(const std::string& name, const engine::Size& size);
// (0, 0) when none.
engine::Vec2 qv_positionOfPng1InPack(const std::string& name);
// (0, 0) and a message box "找不到大小" / "png1=<name>" when none.
engine::Size qv_gateGetSizeOfPng1(const std::string& name);
// The position record mapped from the gate onto the visible area, each coordinate a whole
// number truncated toward zero.
engine::Vec2 qv_gateGetPositionOfPng1InScreen(const std::string& name);
// refNode's position + (record of name − record of refName), canvas units; also set as node's
// position when node is given. refNode must not be null.
engine::Vec2 qv_gatePositionRelateTo(const std::string& refName, const engine::Node* refNode,
                                     const std::string& name, engine::Node* node);
// Whether a sheet's records were taken / its texture and frames loaded.
bool qv_gateIsPlistParsed(const std::string& sheet);
bool qv_gateIsPlistCompiled(const std::string& sheet);
// The texture file (UTF-8) a parsed sheet loads; empty for a sheet not parsed or without one.
std::string qv_gateGetTextureOfPlist(const std::string& sheet);

// Megabytes held by the texture cache: Σ width × height × bits per pixel / 8 (32-bit unsigned
// sum) / (1024 · 1024).
double qv_gateGetMemoryUsage();
// Forgets which sheets are loaded and has the engine drop its cached textures and frames;
// sheets load again when next needed. Records stay.
void qv_gatePurgeCachedData();

// Forgets every record and both sheet sets (the engine caches are left alone). Tests only:
// in the game the registry lives as long as the process.
void qv_gateResetForTests();

// A node's box in its own space: origin (0, 0), size = content size.
engine::Rect qv_sizeGetBoundingBoxInNodeSpace(const engine::Node* node);
