#pragma once

// The kinds a candy can have. A kind is a plain int because the kinds double as picture numbers
// (kind - 13, see CandySprite::getChar) and props as player-state indices (kind - 24).
namespace candy_kind {

constexpr int kFirstColour = 14;  // 14..21: the eight colours
constexpr int kColourCount = 8;
constexpr int kShield = 22;     // the shield overlay picture; never a candy's kind
constexpr int kMarker = 23;     // the selection marker picture; never a candy's kind
constexpr int kFirstProp = 24;  // 24..30: the seven props, prop index = kind - 24
constexpr int kPropCount = 7;
// What the prop placement answers when none of the new candies is to be a prop.
constexpr int kNoProp = 30;

constexpr bool isColour(int kind) {
    return kind >= kFirstColour && kind < kFirstColour + kColourCount;
}
constexpr bool isProp(int kind) {
    return kind >= kFirstProp && kind < kFirstProp + kPropCount;
}

}  // namespace candy_kind
