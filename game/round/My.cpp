/*
 * Plays sounds, shifts nodes and styles labels from text records. For a label, istr fetches the
 * record without spaces, IFnt cuts it into six integers, and applyFont turns those into scale,
 * shift and colour. Nothing is remembered between calls.
 */
#include "game/round/My.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionSequence.h"
#include "engine/scene/Node.h"
#include "qvos/core/qv_ini.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvPlayer.h"

namespace My {

unsigned mp3(const std::string& name, bool loop) {
    return QvPlayer::getInstance()->playEffect("music/" + name, loop);
}

engine::FiniteTimeAction* soundAct(const std::string& name, float delay, bool remove) {
    using namespace engine;
    // The callback captures its own copy of name, because it runs after the caller's string may be
    // gone.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay),
                                         CallFunc::create([name] { mp3(name); })};
    if (remove) {
        steps.push_back(RemoveSelf::create());
    }
    return Sequence::create(steps);
}

void offset(engine::Node* node, const engine::Vec2& delta) {
    // A label keeps its own idea of its position apart from where it is drawn.
    if (auto* label = dynamic_cast<QvLabel*>(node)) {
        label->setPosition(label->getPosition() + delta);
    } else if (node) {
        node->setPosition(node->getPosition() + delta);
    }
}

std::string istr(const std::string& key) {
    std::string text = qv_iniChar(qv_utf8ToGbk(key));
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

FontRecord IFnt(const std::string& key) {
    const std::string text = istr(key);
    FontRecord record;
    if (text.empty()) {
        return record;
    }
    // The array order is the order of the numbers in the record. atof stops at the comma, so
    // "40,3,-2,255" gives size 40, x 3, y -2, r 255, and 0 for g and b.
    int* fields[] = {&record.size, &record.x, &record.y, &record.r, &record.g, &record.b};
    size_t at = 0;
    for (int* field : fields) {
        // Past the last comma every further number is missing and reads as 0.
        *field = at < text.size() ? static_cast<int>(std::atof(text.c_str() + at)) : 0;
        const size_t comma = text.find(',', at);
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return record;
}

void applyFont(QvLabel* label, const FontRecord& record) {
    if (!label) {
        return;
    }
    label->setScale(static_cast<float>(record.size) / 32.f);
    // The shift is relative: set the label's position first, and apply a record only once, or it
    // moves again.
    offset(label, engine::Vec2{static_cast<float>(record.x), static_cast<float>(record.y)});
    // Without the clamp a channel of 300 would wrap to 44.
    auto channel = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    label->setColor(engine::Color3B{channel(record.r), channel(record.g), channel(record.b)});
}

}  // namespace My
