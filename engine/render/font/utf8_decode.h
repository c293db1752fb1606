#pragma once

#include <string>

namespace engine {

// Decodes UTF-8 to code points. Ill-formed input never fails: each maximal ill-formed
// subsequence (a stray continuation byte, a truncated sequence, an overlong form, a surrogate
// or a value above U+10FFFF) becomes one U+FFFD, the way Unicode recommends and most
// decoders (Python's "replace" among them) do, so texts from outside always draw something.
std::u32string decodeUtf8(const std::string& text);

constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace engine
