#include "qvos/ui/QvParticle.h"

#include <unordered_map>

#include "engine/director/Director.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/qv_screen.h"

namespace {

// Particle file name (exact text) → template, retained for the life of the process.
std::unordered_map<std::string, QvParticle*>& templates() {
    static std::unordered_map<std::string, QvParticle*> cache(10);
    return cache;
}

}  // namespace

QvParticle::~QvParticle() = default;

QvParticle* QvParticle::create(const std::string& file) {
    auto& cache = templates();
    auto found = cache.find(file);
    if (found != cache.end()) {
        return found->second->cloneAndAutoRelease();
    }
    auto* prototype = new QvParticle();
    if (!prototype->initWithFile(qv_gbkToUtf8(file))) {
        prototype->release();
        return nullptr;
    }
    // The cache keeps the creator's reference, until the engine it was made for goes away.
    if (cache.empty()) {
        engine::Director::addResetFunction([] { QvParticle::purgeTemplates(); });
    }
    cache.emplace(file, prototype);
    return prototype->cloneAndAutoRelease();
}

QvParticle* QvParticle::cloneAndAutoRelease() const {
    auto* clone = new QvParticle();
    clone->initWithTotalParticles(getTotalParticles());
    // Settings, texture and its rectangle, blend function; the engine has no batch nodes, so
    // the texture is always shared.
    clone->copySettingsFrom(*this);
    clone->setPosition(qv_vsAt(0.5f, 0.5f));
    clone->autorelease();
    return clone;
}

size_t QvParticle::getTemplateCount() {
    return templates().size();
}

void QvParticle::purgeTemplates() {
    auto& cache = templates();
    for (auto& entry : cache) {
        entry.second->release();
    }
    cache.clear();
}
