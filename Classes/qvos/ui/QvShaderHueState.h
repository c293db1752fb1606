#pragma once

#include "engine/render/GLProgramState.h"
#include "qvos/ui/QvColorFollowingState.h"

namespace engine {
class GLProgram;
class Node;
}  // namespace engine

// The per-node state of a hue program (QvShader): it holds the hue angle, keeps the colour
// matrix that rotates every pixel's hue by it (premultiplied by the node's opacity), and feeds
// the program's "u_hue" and "u_alpha". Framework nodes call updateColor() after each colour or
// opacity change, so the opacity stays current.
class QvShaderHueState : public engine::GLProgramState, public QvColorFollowingState {
public:
    // A state for `node` (not retained: the node holds the state, not the other way round)
    // drawing with `program`, in the deferred-release pool; null when the program is unusable.
    static QvShaderHueState* create(engine::Node* node, engine::GLProgram* program);

    void setHue(float degrees);
    float getHue() const { return hue_; }
    // The node's displayed opacity / 255; 1 without a node.
    float getAlpha() const;

    void updateColorMatrix();
    void updateAlpha();
    void updateColor() override;

    // Uploads the colour matrix as one 3 × 3 matrix, not transposed.
    void hueUniformCallback(engine::GLProgram* program, Uniform* uniform);

    // Column-major, as uploaded: entry (row r, column c) is at c * 3 + r, and the program
    // computes matrix × (r, g, b).
    const float (&getColorMatrix() const)[9] { return colorMatrix_; }

protected:
    QvShaderHueState() = default;
    ~QvShaderHueState() override = default;
    bool initWithNode(engine::Node* node, engine::GLProgram* program);

private:
    float colorMatrix_[9] = {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f};
    engine::Node* node_ = nullptr;
    float hue_ = 0.f;
};
