#include "ScreenLayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/TouchLayer.h"
#include "game/board/BoardCell.h"
#include "game/board/TouchRules.h"
#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvPageView.h"

namespace {

using namespace engine;

// Boxes that share an edge, or meet within rounding, do not overlap, and a box that reaches
// past an edge by this little is on screen: picture positions are truncated to whole units.
constexpr float kEdgeTolerance = 1.5f;
// A label counts as hidden when more than this share of it lies under opaque texels; a
// counter of the currency bar when any visible part of it does.
constexpr float kLabelHiddenShare = 0.2f;
constexpr float kCounterHiddenShare = 0.02f;
// A texel at least this opaque (after the picture's own opacity) hides what is under it.
constexpr float kOpaqueAlpha = 0.5f;
// Sample points across a label's box, per axis.
constexpr int kSamples = 12;

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.getMinX(), r.getMinY(),
                  r.size.width, r.size.height);
    return text;
}

// The children of `node` in drawing order: by z-order, then in the order they were added.
std::vector<Node*> drawOrder(const Node* node) {
    std::vector<Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        }
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
}

// Whether `node` draws at all: it and every ancestor visible and not scaled away.
bool shows(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) {
            return false;
        }
    }
    return true;
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

Rect worldBox(const AffineTransform& toWorld, const Size& size) {
    return toWorld.apply(Rect{0.f, 0.f, size.width, size.height});
}

// A button's box at rest: its breathing, its press effect and the squash of a holder of its
// own size (a grid cell, a currency holder) come and go, so those scales are left out.
Rect restingBox(const MenuItem* item) {
    AffineTransform toWorld = item->getNodeToParentTransform();
    const Node* n = item->getParent();
    auto unscaled = [](const Node* node) {
        const Vec2 anchor{node->getAnchorPoint().x * node->getContentSize().width,
                          node->getAnchorPoint().y * node->getContentSize().height};
        const Vec2 shift = node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : anchor;
        const Vec2 at = node->getPosition() - shift;
        return AffineTransform::translation(at.x, at.y);
    };
    const Menu* menu = dynamic_cast<const Menu*>(n);
    if (menu) {
        toWorld = unscaled(menu).after(toWorld);
        n = menu->getParent();
        if (n && n->getParent() && !dynamic_cast<const Scene*>(n->getParent()) &&
            n->getContentSize().width == menu->getContentSize().width &&
            n->getContentSize().height == menu->getContentSize().height) {
            toWorld = unscaled(n).after(toWorld);
            n = n->getParent();
        }
    }
    if (n) {
        toWorld = n->getNodeToWorldTransform().after(toWorld);
    }
    return worldBox(toWorld, item->getContentSize());
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() - kEdgeTolerance && b.getMinX() < a.getMaxX() - kEdgeTolerance &&
           a.getMinY() < b.getMaxY() - kEdgeTolerance && b.getMinY() < a.getMaxY() - kEdgeTolerance;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - kEdgeTolerance &&
           inner.getMaxX() <= outer.getMaxX() + kEdgeTolerance &&
           inner.getMinY() >= outer.getMinY() - kEdgeTolerance &&
           inner.getMaxY() <= outer.getMaxY() + kEdgeTolerance;
}

// The pixels of the picture files the sprites are drawn from, read once each.
class TexelReader {
public:
    // The alpha (0..1) of `sprite` at the world point `p`, times its opacity; 0 outside it.
    float alphaAt(const Sprite* sprite, const Vec2& p) {
        const Texture2D* texture = sprite->getTexture();
        if (!texture) {
            return 0.f;
        }
        const Image* image = imageOf(texture->getSourceFile());
        if (!image) {
            return 0.f;
        }
        const Vec2 local = sprite->getWorldToNodeTransform().apply(p);
        const Quad& quad = sprite->getQuad();
        const float w = quad.br.position.x - quad.bl.position.x;
        const float h = quad.tl.position.y - quad.bl.position.y;
        if (w <= 0.f || h <= 0.f) {
            return 0.f;
        }
        const float tx = (local.x - quad.bl.position.x) / w;
        const float ty = (local.y - quad.bl.position.y) / h;
        if (tx < 0.f || tx > 1.f || ty < 0.f || ty > 1.f) {
            return 0.f;
        }
        const float u = quad.bl.u + tx * (quad.br.u - quad.bl.u) + ty * (quad.tl.u - quad.bl.u);
        const float v = quad.bl.v + tx * (quad.br.v - quad.bl.v) + ty * (quad.tl.v - quad.bl.v);
        const int x = std::clamp(static_cast<int>(u * image->getWidth()), 0, image->getWidth() - 1);
        const int y = std::clamp(static_cast<int>(v * image->getHeight()), 0, image->getHeight() - 1);
        const unsigned char a =
            image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3];
        return a / 255.f * sprite->getDisplayedOpacity() / 255.f;
    }

private:
    const Image* imageOf(const std::string& path) {
        if (path.empty()) {
            return nullptr;  // drawn at run time (a still of the screen): below everything
        }
        auto found = images_.find(path);
        if (found == images_.end()) {
            auto image = std::make_unique<Image>();
            if (!image->initWithImageFile(path) || !image->getData()) {
                image.reset();
            }
            found = images_.emplace(path, std::move(image)).first;
        }
        return found->second.get();
    }

    std::map<std::string, std::unique_ptr<Image>> images_;
};

// What the scene shows, in drawing order.
struct Drawn {
    std::vector<const Sprite*> sprites;  // pictures (not the glyphs of labels)
    std::vector<size_t> spriteOrder;     // their place in the drawing order
    struct Text {
        const Label* label;
        size_t order;
    };
    std::vector<Text> labels;
    std::vector<const MenuItem*> items;
    size_t count = 0;
};

void collect(const Node* node, Drawn& drawn, bool underLabel) {
    const std::vector<Node*> children = drawOrder(node);
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], drawn, underLabel);
    }
    const size_t order = drawn.count++;
    if (shows(node) && node->getDisplayedOpacity() > 0) {
        if (auto* label = dynamic_cast<const Label*>(node)) {
            if (!label->getString().empty()) {
                drawn.labels.push_back({label, order});
            }
            underLabel = true;
        } else if (auto* sprite = dynamic_cast<const Sprite*>(node); sprite && !underLabel) {
            drawn.sprites.push_back(sprite);
            drawn.spriteOrder.push_back(order);
        }
    }
    if (auto* item = dynamic_cast<const MenuItem*>(node)) {
        drawn.items.push_back(item);
    }
    for (; i < children.size(); ++i) {
        collect(children[i], drawn, underLabel || dynamic_cast<const Label*>(node));
    }
}

// The screen that takes the touches: the last layer of the scene that is not a touch catcher.
const Node* topScreen(const Scene* scene) {
    const Node* top = nullptr;
    for (const Node* child : drawOrder(scene)) {
        if (!dynamic_cast<const touchLayer*>(child) && shows(child)) {
            top = child;
        }
    }
    return top;
}

// Whether a touch reaches `item`: it, its menu and all their ancestors shown and enabled, and
// not on a page of a page view other than the centred one (a press there does nothing).
bool isTouchable(const MenuItem* item) {
    if (!item->isEnabled() || !shows(item)) {
        return false;
    }
    auto* menu = dynamic_cast<const Menu*>(item->getParent());
    if (menu && !menu->isEnabled()) {
        return false;
    }
    for (const Node* n = item->getParent(); n; n = n->getParent()) {
        if (auto* pages = dynamic_cast<const QvPageView*>(n)) {
            for (int i = 0; i < pages->getPageCount(); ++i) {
                if (isInside(item, pages->getPage(i))) {
                    return i == pages->getPageCurrent();
                }
            }
        }
    }
    return true;
}

std::string nameOf(const MenuItem* item) {
    const Node* menu = item->getParent();
    const Node* owner = menu ? menu->getParent() : nullptr;
    char text[64];
    std::snprintf(text, sizeof text, "button tag %d", menu ? menu->getTag() : item->getTag());
    std::string name = text;
    if (owner && dynamic_cast<const BoardLayer*>(owner->getParent())) {
        name = "currency " + name;
    }
    return name;
}

struct Touchable {
    std::string name;
    Rect box;
    const MenuItem* item = nullptr;  // null for a lane's hit rectangle
};

}  // namespace

std::vector<std::string> ScreenLayoutCheck::run(Scene* scene) {
    std::vector<std::string> faults;
    if (!scene) {
        faults.push_back("no scene is running");
        return faults;
    }
    const Node* screen = topScreen(scene);
    Drawn drawn;
    collect(scene, drawn, false);

    // [SECTION] Touchables
    std::vector<Touchable> touchables;
    for (const MenuItem* item : drawn.items) {
        if (screen && isInside(item, screen) && isTouchable(item)) {
            touchables.push_back({nameOf(item), restingBox(item), item});
        }
    }
    if (auto* round = dynamic_cast<const PageGame*>(screen)) {
        const TouchTargets& targets = const_cast<PageGame*>(round)->touchRules().targets();
        const AffineTransform toWorld = round->getNodeToWorldTransform();
        for (int tag = 1; tag <= board_cell::kCells; ++tag) {
            const DesignPoint c = targets.cellPos(tag);
            const DesignSize size = targets.targetSize(board_cell::laneOf(tag));
            const float s = board_cell::rowScale(board_cell::rowOf(tag));
            const Rect local{c.x - size.width * s / 2.f, c.y - size.height * s / 2.f,
                             size.width * s, size.height * s};
            touchables.push_back({"lane cell " + std::to_string(tag), toWorld.apply(local)});
        }
    }
    for (size_t i = 0; i < touchables.size(); ++i) {
        const Touchable& a = touchables[i];
        if (!contains(usable_, a.box)) {
            faults.push_back(a.name + " " + describe(a.box) + " is not wholly on screen " +
                             describe(usable_));
        }
        for (size_t j = i + 1; j < touchables.size(); ++j) {
            const Touchable& b = touchables[j];
            // Cells of one lane meet edge to edge by design; a lane's cells never overlap
            // another's, which the general rule checks.
            if (overlaps(a.box, b.box)) {
                faults.push_back(a.name + " " + describe(a.box) + " overlaps " + b.name + " " +
                                 describe(b.box));
            }
        }
    }

    // [SECTION] Labels and the currency bar
    const BoardLayer* bar = nullptr;
    for (const Node* child : screen ? screen->getChildren() : std::vector<Node*>{}) {
        if (auto* b = dynamic_cast<const BoardLayer*>(child); b && shows(b)) {
            bar = b;
        }
    }
    TexelReader texels;
    for (const Drawn::Text& text : drawn.labels) {
        if (!screen || !isInside(text.label, screen)) {
            continue;
        }
        const bool counter =
            bar && (text.label == static_cast<const Label*>(bar->coinLabel) ||
                    text.label == static_cast<const Label*>(bar->diamondLabel));
        const Rect box = worldBox(text.label->getNodeToWorldTransform(),
                                  text.label->getContentSize());
        int samples = 0, hidden = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                const Vec2 p{box.getMinX() + (sx + 0.5f) * box.size.width / kSamples,
                             box.getMinY() + (sy + 0.5f) * box.size.height / kSamples};
                if (!usable_.containsPoint(p) && !counter) {
                    continue;
                }
                ++samples;
                for (size_t k = 0; k < drawn.sprites.size(); ++k) {
                    if (drawn.spriteOrder[k] > text.order &&
                        texels.alphaAt(drawn.sprites[k], p) >= kOpaqueAlpha) {
                        ++hidden;
                        break;
                    }
                }
            }
        }
        const float share = samples ? static_cast<float>(hidden) / samples : 0.f;
        if (share > (counter ? kCounterHiddenShare : kLabelHiddenShare)) {
            char line[160];
            std::snprintf(line, sizeof line, "%s \"%s\" %s is %.0f%% under later pictures",
                          counter ? "counter" : "label", text.label->getString().c_str(),
                          describe(box).c_str(), share * 100.f);
            faults.push_back(line);
        }
        if (counter) {
            if (!contains(usable_, box)) {
                faults.push_back("counter \"" + text.label->getString() + "\" " + describe(box) +
                                 " is not wholly on screen");
            }
            for (const Touchable& t : touchables) {
                if (overlaps(t.box, box) && !(t.item && isInside(t.item, bar))) {
                    faults.push_back(t.name + " " + describe(t.box) + " runs into counter \"" +
                                     text.label->getString() + "\"");
                }
            }
        }
    }
    return faults;
}
