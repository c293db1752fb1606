#include "qvos/ui/qv_engine_hooks.h"

#include <utility>

#include "engine/director/GLView.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The engine has no map loader of its own yet, so the conversion is kept here for the
// framework's map helpers to use.
QvUTF82GBKFunction& utf8ToGbkFunction() {
    static QvUTF82GBKFunction function;
    return function;
}

}  // namespace

void qv_setUTF82GBKFunction(QvUTF82GBKFunction function) {
    utf8ToGbkFunction() = std::move(function);
}

const QvUTF82GBKFunction& qv_getUTF82GBKFunction() {
    return utf8ToGbkFunction();
}

void qv_setComilePlistFunc(QvCompilePlistFunction function) {
    engine::setSpriteFramePlistHook(std::move(function));
}

void qv_setComilePlistTextureFunc(QvCompilePlistTextureFunction function) {
    engine::setSpriteFramePlistTextureHook(std::move(function));
}

void qv_multiTouchSetEnabled(bool enabled) {
    engine::GLView::setMultiTouchEnabled(enabled);
}
