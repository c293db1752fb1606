#pragma once

// A per-node program state whose uniforms depend on the node's displayed colour and opacity
// (the hue state premultiplies its colour matrix by the opacity, for example). Framework nodes
// that draw with a program state call updateColor() after every colour or opacity change, so
// such a state derives from engine::GLProgramState and from this.
class QvColorFollowingState {
public:
    virtual ~QvColorFollowingState() = default;
    virtual void updateColor() = 0;

protected:
    QvColorFollowingState() = default;
    QvColorFollowingState(const QvColorFollowingState&) = default;
    QvColorFollowingState& operator=(const QvColorFollowingState&) = default;
};
