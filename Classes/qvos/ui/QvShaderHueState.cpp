#include "qvos/ui/QvShaderHueState.h"

#include <cmath>

#include "engine/render/GLProgram.h"
#include "engine/scene/Node.h"

namespace {

// Row-major 3 × 3 matrices for building the rotation; converted to column-major at the end.
struct Mat3 {
    float m[3][3];
};

Mat3 multiply(const Mat3& a, const Mat3& b) {
    Mat3 out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
        }
    }
    return out;
}

// Rotations are orthonormal: the inverse is the transpose.
Mat3 transpose(const Mat3& a) {
    Mat3 out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[r][c] = a.m[c][r];
        }
    }
    return out;
}

Mat3 aboutRed(float cosine, float sine) {
    return Mat3{{{1.f, 0.f, 0.f}, {0.f, cosine, -sine}, {0.f, sine, cosine}}};
}

// Oriented so that, after the red-axis turn, the grey diagonal lands on the blue axis.
Mat3 aboutGreen(float cosine, float sine) {
    return Mat3{{{cosine, 0.f, -sine}, {0.f, 1.f, 0.f}, {sine, 0.f, cosine}}};
}

Mat3 aboutBlue(float cosine, float sine) {
    return Mat3{{{cosine, -sine, 0.f}, {sine, cosine, 0.f}, {0.f, 0.f, 1.f}}};
}

}  // namespace

QvShaderHueState* QvShaderHueState::create(engine::Node* node, engine::GLProgram* program) {
    auto* state = new QvShaderHueState();
    return engine::autoreleaseIfInitialised(state, state->initWithNode(node, program));
}

bool QvShaderHueState::initWithNode(engine::Node* node, engine::GLProgram* program) {
    if (!init(program)) {
        return false;
    }
    node_ = node;
    updateColor();
    return true;
}

void QvShaderHueState::setHue(float degrees) {
    hue_ = degrees;
    updateColorMatrix();
}

float QvShaderHueState::getAlpha() const {
    return node_ ? node_->getDisplayedOpacity() / 255.f : 1.f;
}

void QvShaderHueState::updateColorMatrix() {
    // Turn the grey diagonal onto the blue axis, rotate the hue about it, and turn back.
    const Mat3 first = aboutRed(0.70710677f, 0.70710677f);
    const Mat3 second = aboutGreen(0.8164966f, 0.5773503f);
    const double radians = hue_ * 0.017453292519943295;
    const Mat3 hue =
        aboutBlue(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    const Mat3 toBlue = multiply(second, first);
    const Mat3 rotation = multiply(transpose(toBlue), multiply(hue, toBlue));

    // The colour is premultiplied by the node's opacity, as the blending expects.
    const float alpha = getAlpha();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            colorMatrix_[c * 3 + r] = rotation.m[r][c] * alpha;
        }
    }
    setUniformCallback("u_hue", [this](engine::GLProgram* program, Uniform* uniform) {
        hueUniformCallback(program, uniform);
    });
}

void QvShaderHueState::updateAlpha() {
    setUniformFloat("u_alpha", getAlpha());
}

void QvShaderHueState::updateColor() {
    updateColorMatrix();
    updateAlpha();
}

void QvShaderHueState::hueUniformCallback(engine::GLProgram* program, Uniform* uniform) {
    if (program && uniform && uniform->location >= 0) {
        program->setUniformLocationWithMatrix3fv(uniform->location, colorMatrix_, 1);
    }
}
