#pragma once
// The four extension points through which the framework reaches into the engine, each set once
// by qv_init: text conversion for map loading, the sprite-frame cache's two sheet-loading
// requests, and single-touch input. Main thread only.

#include <functional>
#include <string>

// UTF-8 text in, GBK text out.
using QvUTF82GBKFunction = std::function<std::string(const std::string& utf8)>;
// A property-list path, and a property-list path with its texture path, as the engine names
// them (UTF-8).
using QvCompilePlistFunction = std::function<void(const std::string& plist)>;
using QvCompilePlistTextureFunction =
    std::function<void(const std::string& plist, const std::string& texture)>;

// Stores the conversion that map loading applies to the names and texts of a map.
void qv_setUTF82GBKFunction(QvUTF82GBKFunction function);
// The stored conversion; empty until one is set.
const QvUTF82GBKFunction& qv_getUTF82GBKFunction();

// Called by the sprite-frame cache each time it adds frames from a property-list file without
// (plist form) or with (texture form) an explicit texture file. An empty function removes it.
void qv_setComilePlistFunc(QvCompilePlistFunction function);
void qv_setComilePlistTextureFunc(QvCompilePlistTextureFunction function);

// Process-wide. While off, a touch that begins while another one is down is ignored, and so
// are its moves and its end: the game sees one finger at a time.
void qv_multiTouchSetEnabled(bool enabled);
