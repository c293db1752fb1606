// Line breaking, alignment and quad building of Label.
#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/render/font/FontAtlas.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {

// Where a line may break and what is not drawn. U+00A0 is deliberately absent: it must not
// break.
bool isBreakingSpace(char32_t code) {
    // '\n' is not listed because updateLayout() splits the text there before any line is measured.
    return code == U' ' || code == U'\t' || code == 0x3000;
}

// The share of a line's free room that goes to its left: with content 100 wide and a line of 60,
// LEFT starts at 0, CENTER at 20 and RIGHT at 40.
float alignmentFactor(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER:
            return 0.5f;
        case TextHAlignment::RIGHT:
            return 1.f;
        case TextHAlignment::LEFT:
            break;
    }
    return 0.f;
}

// The extent of a line so far: the pen after its last visible glyph or the right edge of its
// widest glyph, whichever is further; trailing spaces do not count.
struct LineMeasure {
    // The pen also advances over spaces, while the width grows only at visible glyphs.
    float pen = 0.f;
    float width = 0.f;
    char32_t previous = 0;
    // False at the start of a line and after a space that has no glyph, where no kerning applies.
    bool hasPrevious = false;
};

}  // namespace

// Needs a non-null atlas_, which updateLayout() checks before it breaks any text. With a line
// height of 20 and no space glyph, a tab or space advances by 5.
float Label::advanceOf(char32_t code, const FontGlyph* glyph) const {
    if (glyph) {
        return glyph->advance;
    }
    // A font without a (tab or wide) space glyph still separates words.
    if (isBreakingSpace(code)) {
        const FontGlyph* space = atlas_->getGlyph(U' ');
        return space ? space->advance : atlas_->getLineHeight() * 0.25f;
    }
    return 0.f;
}

void Label::updateLayout() {
    // Everything derived is cleared first, so an empty text or a missing atlas leaves a label with
    // nothing to draw.
    ++layoutCount_;
    placed_.clear();
    lines_.clear();
    quads_.clear();
    quadPages_.clear();
    runs_.clear();
    worldDirty_ = true;
    numLines_ = 0;

    Size textSize;
    float lineHeight = 0.f;
    if (atlas_ && !utf32_.empty()) {
        atlas_->prepareGlyphs(utf32_);
        lineHeight = atlas_->getLineHeight();
        const float maxWidth = dimensions_.width > 0.f ? dimensions_.width : maxLineWidth_;
        size_t start = 0;
        // The <= lets a trailing newline produce a last, empty line. For "a\n" the first pass
        // takes "a" and sets start to 2, which equals the size, so a second pass adds the empty
        // line.
        while (start <= utf32_.size()) {
            size_t end = utf32_.find(U'\n', start);
            if (end == std::u32string::npos) {
                end = utf32_.size();
            }
            breakParagraph(utf32_.data() + start, end - start, maxWidth);
            start = end + 1;
        }
        numLines_ = static_cast<int>(lines_.size());
        for (const Line& line : lines_) {
            textSize.width = std::max(textSize.width, line.width);
        }
        textSize.height = lineHeight * static_cast<float>(lines_.size());
    }

    const Size content{dimensions_.width > 0.f ? dimensions_.width : textSize.width,
                       dimensions_.height > 0.f ? dimensions_.height : textSize.height};
    // Set before the early return, so that a label without lines also gets its size: the fixed
    // dimensions, or 0 on each side left open.
    setContentSize(content);
    if (lines_.empty()) {
        return;
    }

    // y grows upwards, so the block hangs down from its top edge. In a height of 100 with 40 of
    // text, the room is 60 and the top lies at 100 for TOP, 70 for CENTER and 40 for BOTTOM.
    float blockTop = content.height;
    if (dimensions_.height > 0.f) {
        const float room = content.height - textSize.height;
        if (vAlignment_ == TextVAlignment::CENTER) {
            blockTop -= room / 2.f;
        } else if (vAlignment_ == TextVAlignment::BOTTOM) {
            blockTop -= room;
        }
    }
    const float hFactor = alignmentFactor(hAlignment_);
    for (size_t index = 0; index < lines_.size(); ++index) {
        const Line& line = lines_[index];
        const float lineTop = blockTop - lineHeight * static_cast<float>(index);
        // Without a fixed width the content is as wide as the widest line, so shorter lines are
        // aligned against that one: widths 80 and 50, centred, start at 0 and 15.
        const float lineLeft = (content.width - line.width) * hFactor;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const FontGlyph& glyph = *placed_[g].glyph;
            const float left = lineLeft + placed_[g].x + glyph.offsetX;
            const float top = lineTop - glyph.offsetY;
            Quad quad;
            quad.tl.position = Vec2{left, top};
            quad.tr.position = Vec2{left + glyph.width, top};
            quad.bl.position = Vec2{left, top - glyph.height};
            quad.br.position = Vec2{left + glyph.width, top - glyph.height};
            // quads_, quadPages_ and placed_ stay in the same order here; buildQuads() relies on
            // that to find each quad's glyph.
            quads_.push_back(quad);
            quadPages_.push_back(glyph.page);
        }
    }
    // Creates runs_, which applyColors() needs.
    buildQuads();
    applyColors();
}

// Fills each line greedily. With glyphs 10 wide, no kerning and a maximum of 50, "ab cd ef"
// reaches exactly 50 at 'd', which fits; 'e' would reach 70, so the line ends at the second space
// and "ef" forms the next. The measuring must follow the same pen rules as placeLine(), or placed
// lines would differ from the measured ones.
void Label::breakParagraph(const char32_t* text, size_t length, float maxWidth) {
    size_t start = 0;
    // The body runs at least once, so an empty paragraph still adds a line and takes up its
    // height.
    do {
        size_t end = length;
        if (maxWidth > 0.f) {
            LineMeasure measure;
            size_t spaceBreak = 0;  // 0: none (a break before the first glyph is no break)
            bool seenVisible = false;
            for (size_t i = start; i < length; ++i) {
                const char32_t code = text[i];
                const FontGlyph* glyph = atlas_->getGlyph(code);
                if (isBreakingSpace(code)) {
                    // Leading spaces are not recorded as breaks, since breaking there would give a
                    // line with nothing visible. With lineBreakWithoutSpace_ no space is recorded,
                    // so the line ends right before the glyph that does not fit.
                    if (seenVisible && !lineBreakWithoutSpace_) {
                        spaceBreak = i;
                    }
                } else if (glyph) {
                    // A trial position: measure.pen is left alone until the glyph is known to fit.
                    float pen = measure.pen;
                    if (measure.hasPrevious) {
                        pen += atlas_->getKerning(measure.previous, code);
                    }
                    const float width = std::max(
                        {measure.width, pen + glyph->advance, pen + glyph->offsetX + glyph->width});
                    // The first visible glyph is accepted even if it is too wide by itself. That
                    // makes each line consume at least one character, so the outer loop ends.
                    if (width > maxWidth && seenVisible) {
                        // Without a space to break at, the word is cut: "abcdef" with glyphs 10
                        // wide and a maximum of 35 gives "abc" and "def".
                        end = spaceBreak > start ? spaceBreak : i;
                        break;
                    }
                    seenVisible = true;
                    measure.width = width;
                }
                // A character the font lacks leaves the measure untouched, so kerning applies
                // between its neighbours.
                if (glyph || isBreakingSpace(code)) {
                    if (glyph && measure.hasPrevious) {
                        measure.pen += atlas_->getKerning(measure.previous, code);
                    }
                    measure.pen += advanceOf(code, glyph);
                    measure.previous = code;
                    measure.hasPrevious = glyph != nullptr;
                }
            }
        }
        placeLine(text + start, end - start);
        start = end;
        if (start < length) {
            // A wrapped line does not start with the spaces it broke at.
            while (start < length && isBreakingSpace(text[start])) {
                ++start;
            }
        }
    } while (start < length);
}

// Appends one line and its drawable glyphs, with x measured from the line start; alignment is
// added later by updateLayout(). A line with nothing to draw is still appended, with a glyph count
// of 0.
void Label::placeLine(const char32_t* text, size_t length) {
    Line line{placed_.size(), 0, 0.f};
    float pen = 0.f;
    char32_t previous = 0;
    bool hasPrevious = false;
    for (size_t i = 0; i < length; ++i) {
        const char32_t code = text[i];
        const FontGlyph* glyph = atlas_->getGlyph(code);
        if (!glyph && !isBreakingSpace(code)) {
            continue;  // the font lacks it: nothing drawn, no room taken
        }
        if (glyph) {
            if (hasPrevious) {
                pen += atlas_->getKerning(previous, code);
            }
            if (!isBreakingSpace(code)) {
                // Trailing spaces move the pen but not the width, so they do not shift centred or
                // right-aligned lines.
                line.width = std::max(
                    {line.width, pen + glyph->advance, pen + glyph->offsetX + glyph->width});
                // A glyph without an area gets no quad but still advances the pen.
                if (glyph->width > 0.f && glyph->height > 0.f) {
                    placed_.push_back(PlacedGlyph{glyph, pen});
                }
            }
        }
        pen += advanceOf(code, glyph);
        previous = code;
        hasPrevious = glyph != nullptr;
    }
    line.glyphCount = placed_.size() - line.firstGlyph;
    lines_.push_back(line);
}

// Orders the quads by page (stable, so glyphs keep reading order within a page) and gives them
// their texture coordinates, so each page is one consecutive run: one draw call.
void Label::buildQuads() {
    // A counting sort, which expects page numbers of 0 or more. Pages {1, 0, 1} give the counts
    // {0, 1, 2} and, once summed, the starts {0, 1, 3}: page 0 has one quad at index 0, page 1 has
    // two from index 1. The last entry is the total.
    int pageCount = 0;
    for (int page : quadPages_) {
        pageCount = std::max(pageCount, page + 1);
    }
    std::vector<size_t> firstOfPage(static_cast<size_t>(pageCount) + 1, 0);
    for (int page : quadPages_) {
        ++firstOfPage[static_cast<size_t>(page) + 1];
    }
    for (size_t p = 1; p < firstOfPage.size(); ++p) {
        firstOfPage[p] += firstOfPage[p - 1];
    }
    for (int page = 0; page < pageCount; ++page) {
        const size_t count =
            firstOfPage[static_cast<size_t>(page) + 1] - firstOfPage[static_cast<size_t>(page)];
        if (count > 0) {
            runs_.push_back(PageRun{page, firstOfPage[static_cast<size_t>(page)], count});
        }
    }
    std::vector<Quad> ordered(quads_.size());
    // The next free slot of each page; the total at the end is left out. firstOfPage itself must
    // not be advanced, so this is a copy.
    std::vector<size_t> next(firstOfPage.begin(), firstOfPage.end() - 1);
    size_t glyphIndex = 0;
    for (const Line& line : lines_) {
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g, ++glyphIndex) {
            const FontGlyph& glyph = *placed_[g].glyph;
            const size_t page = static_cast<size_t>(quadPages_[glyphIndex]);
            Quad quad = quads_[glyphIndex];
            const Texture2D* texture = atlas_->getPageTexture(page);
            // The size 1 only avoids using a null texture; draw() skips such a page.
            const float texW = texture ? static_cast<float>(texture->getPixelsWide()) : 1.f;
            const float texH = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.f;
            // Pixels become fractions of the page: a glyph from x 64 to 96 on a page 256 wide gets
            // u from 0.25 to 0.375.
            const float u0 = glyph.texRect.getMinX() / texW;
            const float u1 = glyph.texRect.getMaxX() / texW;
            const float v0 = glyph.texRect.getMinY() / texH;  // v = 0 is the top row
            const float v1 = glyph.texRect.getMaxY() / texH;
            quad.tl.u = quad.bl.u = u0;
            quad.tr.u = quad.br.u = u1;
            quad.tl.v = quad.tr.v = v0;
            quad.bl.v = quad.br.v = v1;
            // Taking slots in reading order is what keeps that order within a page.
            ordered[next[page]++] = quad;
        }
    }
    quads_.swap(ordered);
    // Brings the page numbers back in step with the reordered quads_.
    std::stable_sort(quadPages_.begin(), quadPages_.end());
}

}  // namespace engine
