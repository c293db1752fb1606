#include "qvos/ui/qv_gate.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "qvos/core/qv_damaged_file.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvClassDataGetter.h"

namespace {

struct Registry {
    std::unordered_map<std::string, engine::Vec2> positions;
    std::unordered_map<std::string, engine::Size> sizes;
    std::unordered_map<std::string, std::string> sheets;
    std::unordered_set<std::string> parsed;
    std::unordered_set<std::string> compiled;
};

Registry& registry() {
    static Registry r;
    return r;
}

// One frame of a sheet: where its trimmed pixels lie in the texture and how they sat on the
// artists' canvas.
struct SheetFrame {
    engine::Rect rect;
    bool rotated = false;
    engine::Vec2 offset;  // trimmed centre minus canvas centre, y up
    engine::Size canvas;  // untrimmed (source) size
};

const engine::Value& lookup(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? engine::Value::Null : it->second;
}

// False for a format other than 0, 1 and 2 (and for unreadable geometry text): the frame is
// skipped. The engine's reader, so the registry and the frame cache read sheets alike.
bool readSheetFrame(const engine::ValueMap& entry, int format, SheetFrame* frame) {
    return engine::readSpriteSheetFrame(entry, format, &frame->rect, &frame->rotated,
                                        &frame->offset, &frame->canvas);
}

int sheetFormat(const engine::ValueMap& sheet) {
    const engine::Value& metadata = lookup(sheet, "metadata");
    if (metadata.getType() != engine::Value::Type::MAP) {
        return 0;
    }
    return lookup(metadata.asValueMap(), "format").asInt();
}

// The sheet's dictionary read through the search paths; empty when it cannot be read.
engine::ValueMap readSheet(const std::string& utf8Sheet) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(utf8Sheet);
    if (fullPath.empty()) {
        return engine::ValueMap();
    }
    return files->getValueMapFromFile(fullPath);
}

const engine::ValueMap* framesOf(const engine::ValueMap& sheet) {
    const engine::Value& frames = lookup(sheet, "frames");
    return frames.getType() == engine::Value::Type::MAP ? &frames.asValueMap() : nullptr;
}

bool frameCacheHoldsBoth(const std::string& name, const std::string& png1Name) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    return cache->getSpriteFrameByName(name) && cache->getSpriteFrameByName(png1Name);
}

// Records the sheet for K and K + "1" and, unless the engine already holds both frames, their
// sizes and positions. Returns whether the frame's geometry was read into *frame.
bool recordFrame(const std::string& sheet, const std::string& key, const engine::ValueMap& entry,
                 int format, SheetFrame* frame) {
    const std::string png1Key = key + "1";
    qv_gateAddPlistRecordOfPng1(key, sheet);
    qv_gateAddPlistRecordOfPng1(png1Key, sheet);
    if (frameCacheHoldsBoth(key, png1Key) || !readSheetFrame(entry, format, frame)) {
        return false;
    }
    const engine::Vec2 canvasCentre{frame->canvas.width / 2.f, frame->canvas.height / 2.f};
    qv_gateAddSizeRecordOfPng1(key, frame->canvas);
    qv_gateAddPositionRecordOfPng1(key, canvasCentre);
    qv_gateAddSizeRecordOfPng1(png1Key, frame->rect.size);
    qv_gateAddPositionRecordOfPng1(png1Key, canvasCentre + frame->offset);
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture the sheet names in its metadata (beside the sheet), else the sheet's name with
// ".png" for its extension; empty for a name without an extension.
std::string sheetTexturePath(const std::string& utf8Sheet, const engine::ValueMap& sheet) {
    const engine::Value& metadata = lookup(sheet, "metadata");
    if (metadata.getType() == engine::Value::Type::MAP) {
        std::string named = lookup(metadata.asValueMap(), "textureFileName").asString();
        if (!named.empty()) {
            return engine::FileUtils::getInstance()->isAbsolutePath(named)
                       ? named
                       : folderOf(utf8Sheet) + named;
        }
    }
    size_t slash = utf8Sheet.find_last_of('/');
    size_t dot = utf8Sheet.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    return utf8Sheet.substr(0, dot) + ".png";
}

// Compiles with `texturePath` (UTF-8) when given, else with the sheet's own texture.
void compileSheet(const std::string& sheet, const std::string& texturePath) {
    qv_gateParsePlist(sheet);
    Registry& r = registry();
    if (r.compiled.count(sheet)) {
        return;
    }
    const std::string utf8Sheet = qv_gbkToUtf8(sheet);
    const engine::ValueMap dict = readSheet(utf8Sheet);
    const engine::ValueMap* frames = framesOf(dict);
    if (!frames) {
        return;
    }
    const std::string path = texturePath.empty() ? sheetTexturePath(utf8Sheet, dict) : texturePath;
    if (path.empty()) {
        return;
    }
    engine::TextureCache* textures = engine::Director::getInstance().getTextureCache();
    engine::Texture2D* texture = textures ? textures->addImage(path) : nullptr;
    if (!texture) {
        // A texture that is there but does not decode was reported by the picture loader.
        if (!engine::FileUtils::getInstance()->isFileExist(path)) {
            qv_damagedFileReport(path, "texture of the sheet " + utf8Sheet + " not found");
        }
        return;
    }
    const int format = sheetFormat(dict);
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    for (const auto& [key, value] : *frames) {
        if (value.getType() != engine::Value::Type::MAP) {
            continue;
        }
        SheetFrame frame;
        if (!recordFrame(sheet, key, value.asValueMap(), format, &frame)) {
            continue;
        }
        engine::SpriteFrame* full = engine::SpriteFrame::createWithTexture(
            texture, frame.rect, frame.rotated, frame.offset, frame.canvas);
        engine::SpriteFrame* trimmed = engine::SpriteFrame::createWithTexture(
            texture, frame.rect, frame.rotated, engine::Vec2::ZERO, frame.rect.size);
        frameCache->addSpriteFrame(full, key);
        frameCache->addSpriteFrame(trimmed, key + "1");
    }
    r.compiled.insert(sheet);
}

}  // namespace

// [SECTION] Sheets

const std::string& qv_gatePhysicalFileMarker() {
    return QV_GBK("物理文件（无对应plist）");
}

void qv_gateParsePlist(const std::string& sheet) {
    Registry& r = registry();
    if (r.parsed.count(sheet)) {
        return;
    }
    const engine::ValueMap dict = readSheet(qv_gbkToUtf8(sheet));
    const engine::ValueMap* frames = framesOf(dict);
    if (!frames) {
        return;
    }
    const int format = sheetFormat(dict);
    for (const auto& [key, value] : *frames) {
        if (value.getType() != engine::Value::Type::MAP) {
            continue;
        }
        SheetFrame frame;
        recordFrame(sheet, key, value.asValueMap(), format, &frame);
    }
    r.parsed.insert(sheet);
}

void qv_gateCompilePlist(const std::string& sheet) {
    compileSheet(sheet, std::string());
}

// The caller names the sheet's image explicitly (the engine's add-with-texture request); that
// image is loaded, found through the search paths as it is given, so the frames registered
// here and those the engine then adds itself share one texture.
void qv_gateCompilePlist(const std::string& sheet, const std::string& texture) {
    compileSheet(sheet, qv_gbkToUtf8(texture));
}

void qv_gateCompilePlistForPng1(const std::string& name) {
    const std::string sheet = qv_gateGetPlistForPng1(name);
    if (sheet.empty() || sheet == qv_gatePhysicalFileMarker()) {
        return;
    }
    qv_gateCompilePlist(sheet);
}

void qv_gateInstallEngineHooks() {
    // The engine hands over names in UTF-8; the registry keeps the framework's GBK form.
    engine::setSpriteFramePlistHook(
        [](const std::string& plist) { qv_gateCompilePlist(qv_utf8ToGbk(plist)); });
    engine::setSpriteFramePlistTextureHook(
        [](const std::string& plist, const std::string& texture) {
            qv_gateCompilePlist(qv_utf8ToGbk(plist), qv_utf8ToGbk(texture));
        });
}

bool qv_gateIsPlistParsed(const std::string& sheet) {
    return registry().parsed.count(sheet) > 0;
}

bool qv_gateIsPlistCompiled(const std::string& sheet) {
    return registry().compiled.count(sheet) > 0;
}

// [SECTION] Records

std::string qv_gateGetPlistForPng1(const std::string& name) {
    const auto& sheets = registry().sheets;
    auto it = sheets.find(name);
    return it == sheets.end() ? std::string() : it->second;
}

void qv_gateAddPlistRecordOfPng1(const std::string& name, const std::string& sheet) {
    registry().sheets.emplace(name, sheet);
}

void qv_gateAddPositionRecordOfPng1(const std::string& name, const engine::Vec2& position) {
    registry().positions.emplace(name, position);
}

void qv_gateAddSizeRecordOfPng1(const std::string& name, const engine::Size& size) {
    registry().sizes.emplace(name, size);
}

engine::Vec2 qv_positionOfPng1InPack(const std::string& name) {
    const auto& positions = registry().positions;
    auto it = positions.find(name);
    return it == positions.end() ? engine::Vec2::ZERO : it->second;
}

engine::Size qv_gateGetSizeOfPng1(const std::string& name) {
    const auto& sizes = registry().sizes;
    auto it = sizes.find(name);
    if (it == sizes.end()) {
        qv_msgBox(QV_GBKC("找不到大小"), "png1=%s", name.c_str());
        return engine::Size::ZERO;
    }
    return it->second;
}

void qv_gateResetForTests() {
    registry() = Registry{};
}

// [SECTION] Placement

engine::Vec2 qv_gateGetPositionOfPng1InScreen(const std::string& name) {
    const engine::Vec2 p = qv_positionOfPng1InPack(name) - qv_gateOrigin();
    const engine::Size gate = qv_gateSize();
    const engine::Size visible = qv_vsSize();
    const engine::Vec2 origin = qv_vsOrigin();
    // Adding +0 turns the -0 that truncating a small negative value gives into 0.
    float x = std::trunc(p.x * visible.width / gate.width) + 0.f;
    float y = std::trunc(p.y * visible.height / gate.height) + 0.f;
    x = std::trunc(x + origin.x) + 0.f;
    y = std::trunc(y + origin.y) + 0.f;
    return {x, y};
}

engine::Vec2 qv_gatePositionRelateTo(const std::string& refName, const engine::Node* refNode,
                                     const std::string& name, engine::Node* node) {
    engine::Vec2 result = (refNode ? refNode->getPosition() : engine::Vec2::ZERO) +
                          (qv_positionOfPng1InPack(name) - qv_positionOfPng1InPack(refName));
    if (node) {
        node->setPosition(result);
    }
    return result;
}

// [SECTION] Memory

double qv_gateGetMemoryUsage() {
    uint32_t bytes = 0;  // 32-bit sum, as the figure has always been reported
    for (const auto& entry : QvClassDataGetter::getTextures()) {
        const engine::Texture2D* texture = entry.second;
        bytes += static_cast<uint32_t>(texture->getPixelsWide()) *
                 static_cast<uint32_t>(texture->getPixelsHigh()) *
                 texture->getBitsPerPixelForFormat() / 8u;
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void qv_gatePurgeCachedData() {
    registry().compiled.clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    if (engine::TextureCache* textures = engine::Director::getInstance().getTextureCache()) {
        textures->removeUnusedTextures();
    }
}

// [SECTION] Node geometry

engine::Rect qv_sizeGetBoundingBoxInNodeSpace(const engine::Node* node) {
    if (!node) {
        return engine::Rect{};
    }
    return engine::Rect{engine::Vec2::ZERO, node->getContentSize()};
}
