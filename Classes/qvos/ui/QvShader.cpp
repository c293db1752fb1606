/*
 * Builds two programs that share one fragment shader and differ in their vertex shader, and stores
 * them in the engine's program cache. The first getInstance() does this through loadShaders();
 * later calls just return the instance, so a failed program is not retried by them.
 */
#include "qvos/ui/QvShader.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "qvos/core/qv_log.h"

namespace {

QvShader* gInstance = nullptr;

void buildAndCache(const char* vertexSource, const char* key) {
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(vertexSource, QvShader::kHueFrag);
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    // Only this program is given up: loadShaders() still goes on to the other one.
    if (!program || !cache) {
        __QVLOG(__FILE__, __LINE__)("shader program %s could not be built", key);
        return;
    }
    cache->addGLProgram(program, key);
}

}  // namespace

const char* const QvShader::HUE_KEY = "HUE_MVP_QV_SHADER";
const char* const QvShader::HUE_KEY_NOMVP = "HUE_NO_MVP_QV_SHADER";

// The rgb is not multiplied by u_alpha, since QvShaderHueState already scales u_hue by the
// opacity; at 0.5 a second factor would leave a quarter.
const char* const QvShader::kHueFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_hue;
uniform float u_alpha;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_hue * texel.rgb, texel.a * u_alpha);
}
)";

QvShader* QvShader::getInstance() {
    if (!gInstance) {
        gInstance = new QvShader();
        gInstance->loadShaders();
    }
    return gInstance;
}

void QvShader::destroyInstance() {
    engine::releaseAndNull(gInstance);
}

void QvShader::loadShaders() {
    buildAndCache(engine::GLProgram::kPositionTextureColorVert, HUE_KEY);
    buildAndCache(engine::GLProgram::kPositionTextureColorNoMVPVert, HUE_KEY_NOMVP);
}
