/*
 * Rebuilds the round's board from the real pictures and layout records, tests its geometry in
 * several frame sizes and saves a picture of each. For each size runBoardCheck sets up a fresh GL
 * context, director and view, lets buildAndCheckBoard place the sprites and test them, then draws
 * the scene and reads it back. The tests work on node positions and sizes, so they run before
 * anything is drawn. Failures are collected in a Checker and do not stop the later tests. The
 * set-up is torn down after each size, so that none leaks into the next.
 */
#include "BoardCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardCell.h"
#include "qvos/core/qv_ini.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
using board_cell::kCells;
using board_cell::kLanes;
using board_cell::kRows;
// The kinds a candy can have: eight colours and seven props (22 and 23 are overlays).
constexpr int kCandyKinds[] = {14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30};
constexpr int kKindCount = sizeof kCandyKinds / sizeof kCandyKinds[0];
constexpr int kShieldKind = 22;
constexpr int kMarkerKind = 23;
// Screen positions are whole numbers and cell markers sit on whole pixels, so a cell may be
// up to a pixel off an ideal line or spacing.
constexpr float kTolerance = 1.5f;

struct FrameSize {
    int width;
    int height;
};
// Three shapes of screen: 16:9, the narrower 4:3 and the wider 13:6. The first entry is also the
// one for which the round's sheets are measured.
constexpr FrameSize kFrames[] = {{1280, 720}, {960, 720}, {2340, 1080}};

// Takes patterns with one or two %d; with one, the second number is passed but ignored. Results
// longer than 63 characters would be cut.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

float rowScale(int row) {
    return board_cell::rowScale(row);
}

// The lane's picture of a kind, as the round names it: n = kind - 13.
std::string candyPicture(int kind, int lane) {
    // Indexed by lane, with the middle lane's name lacking a suffix. Kind 30 gives number 17:
    // p10-17-01.png, p10-17.png and p10-17-02.png for lanes 0, 1 and 2.
    static const char* const kPatterns[kLanes] = {"p10-%02d-01.png", "p10-%02d.png",
                                                  "p10-%02d-02.png"};
    return format(kPatterns[lane], kind - 13);
}

// The fixed correction the round adds to the cell markers' positions (y up).
Vec2 cellCorrection(int k) {
    // Cells count from 0 here, but the correction table is asked with numbers from 1.
    const board_cell::Offset fix = board_cell::correction(k + 1);
    return Vec2{static_cast<float>(fix.dx), static_cast<float>(fix.dy)};
}

// A font record of qv.ini: size, x, y, r, g, b (missing numbers read as 0).
struct FontRecord {
    // These defaults, size 32 in white at no offset, hold only when the record is missing
    // altogether.
    float values[6] = {32, 0, 0, 255, 255, 255};
};

// The key is written in UTF-8 here and turned into GBK for the lookup. The text is read number by
// number: "24,0,-3" gives size 24, x 0, y -3, and then 0 for the three colours, so a short record
// comes out black rather than white.
FontRecord fontRecord(const std::string& utf8Key) {
    FontRecord record;
    std::string text = qv_iniChar(qv_utf8ToGbk(utf8Key));
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty())
        return record;
    size_t at = 0;
    for (float& v : record.values) {
        v = at <= text.size() ? static_cast<float>(std::atof(text.c_str() + at)) : 0.f;
        size_t comma = text.find(',', at);
        // One past the end marks that no numbers are left, so the remaining values read as 0
        // without touching the text.
        at = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
    return record;
}

// The offset is added to the position the label already has, so the caller must place the label
// first. Size 32 means scale 1, and size 24 gives 0.75; size and offsets are cut to whole numbers.
void styleLabel(QvLabel* label, const FontRecord& f) {
    label->setScale(static_cast<float>(static_cast<int>(f.values[0])) / 32.f);
    label->setPosition(label->getPosition() +
                       Vec2{static_cast<float>(static_cast<int>(f.values[1])),
                            static_cast<float>(static_cast<int>(f.values[2]))});
    label->setColor(Color3B{static_cast<uint8_t>(f.values[3]), static_cast<uint8_t>(f.values[4]),
                            static_cast<uint8_t>(f.values[5])});
}

// The box a node covers on screen, from its position, anchor, content size and scale.
Rect screenBox(const Node* node) {
    // The absolute scale keeps the size positive for a mirrored node. For example, width 100 at
    // scale -0.5 with anchor 0.5 and x 200 covers 175 to 225. Rotation and the scale of parents do
    // not enter the size.
    const Size size = node->getContentSize();
    const float w = size.width * std::fabs(node->getScaleX());
    const float h = size.height * std::fabs(node->getScaleY());
    const Vec2 anchor = node->getAnchorPoint();
    const Vec2 p = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : node->getPosition();
    return Rect{p.x - w * anchor.x, p.y - h * anchor.y, w, h};
}

bool inside(const Rect& inner, const Rect& outer) {
    // Half a pixel of slack on each side absorbs rounding, so a picture that ends exactly at the
    // edge still passes.
    const float e = 0.5f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}

// Counts failed expectations for one frame size and prints each with that size in front. A failure
// does not throw or return early, so one run lists all that is wrong.
class Checker {
public:
    explicit Checker(std::string frame) : frame_(std::move(frame)) {}
    void fail(const std::string& what) {
        std::printf("  %s: FAIL %s\n", frame_.c_str(), what.c_str());
        ++failures_;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok)
            fail(what);
    }
    int failures() const { return failures_; }

private:
    std::string frame_;
    int failures_ = 0;
};

// Adds the sprite before returning it, so the parent holds it and callers may go on to place and
// scale it through the pointer.
QvSprite* add(Node* parent, const std::string& name, int z) {
    QvSprite* sprite = QvSprite::create(name);
    parent->addChild(sprite, z);
    return sprite;
}

// Builds the board on `scene`, checks its geometry and returns the number of failed checks.
int buildAndCheckBoard(Scene* scene, int group, Checker& check) {
    const std::string groupPicture = format("p9-%02d.png1", group);
    const Rect visible = qv_vsRect();
    auto* board = Layer::create();
    scene->addChild(board);

    add(board, "p8-01.png", -100);
    // The road comes before the pieces that are placed relative to it, since its sprite is their
    // anchor.
    QvSprite* road = add(board, "p8-08.png1", -2);
    add(board, groupPicture, 0);
    // Everything else of the background is laid out relative to the road.
    auto relative = [road](Node* parent, const std::string& name, int z) {
        QvSprite* sprite = add(parent, name, z);
        qv_gatePositionRelateTo("p8-08.png1", road, name, sprite);
        return sprite;
    };
    for (int i = 1; i <= 9; ++i)
        relative(board, format("p8-02-%02d.png1", i), -3);
    for (int i = 11; i <= 13; ++i)
        relative(board, format("p8-%02d.png1", i), -1);
    QvSprite* highlight = relative(board, "p8-08-02.png1", -2);
    highlight->setOpacity(160);
    add(board, "p7-08.png", 0);  // the animated edge picture, at the screen centre
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        // Kept for the road test below, in the order far left, far right, near left, near right.
        corners[i] = relative(board, format("%d.png1", 100 + i), 40)->getPosition();
    }

    // The cells: marker layout relative to the group picture and the road, plus the fixed
    // correction, exactly as the round computes them.
    Vec2 cell[kCells];
    auto* candies = Layer::create();
    board->addChild(candies, 10);
    for (int k = 0; k < kCells; ++k) {
        const std::string marker = format("%d.png1", k + 1);
        QvSprite* markerSprite = add(board, marker, 40);
        const Vec2 layout = qv_gatePositionRelateTo(groupPicture, road, marker, markerSprite);
        // The corrected position is stored as well as given to the candy, so the checks below
        // measure the same spots that are drawn.
        cell[k] = layout + cellCorrection(k);
        const int lane = k % 3, row = k / 3;
        // Nine different kinds down each lane; together the lanes show all fifteen.
        const int kind = kCandyKinds[(row + 5 * lane) % kKindCount];
        QvSprite* candy = add(candies, candyPicture(kind, lane), k + 1);
        candy->setPosition(cell[k]);
        candy->setScale(rowScale(row));
        // Children are placed in the candy's own unscaled coordinates, so half the content size
        // centres an overlay, and the overlay shrinks along with the candy.
        const Vec2 middle{candy->getContentSize().width / 2, candy->getContentSize().height / 2};
        if (row == 3)
            add(candy, candyPicture(kShieldKind, lane), 1)->setPosition(middle);
        if (row == 5)
            add(candy, candyPicture(kMarkerKind, lane), 2)->setPosition(middle);
    }

    // The control strip, relative to the road with the group picture as reference, and the
    // round clock at its own design position, as the round places them.
    auto* strip = Layer::create();
    scene->addChild(strip, 10);
    std::vector<Node*> controls;
    auto stripPicture = [&](Node* parent, const std::string& name, int z) {
        QvSprite* sprite = add(parent, name, z);
        qv_gatePositionRelateTo(groupPicture, road, name, sprite);
        // Pictures placed through this helper are also listed for the on-screen test below.
        controls.push_back(sprite);
        return sprite;
    };
    stripPicture(strip, "p7-01.png1", 0);
    stripPicture(strip, "p7-02.png1", 0);
    stripPicture(strip, "p7-03.png1", 0);
    stripPicture(strip, "p7-03-01.png1", 1);
    QvSprite* trough = stripPicture(strip, "p7-03-02.png1", 1);
    QvSprite* fill = add(strip, "p7-03-03.png1", 2);
    // The fill is placed against its trough rather than the road, so it bypasses the helper and
    // has to be added to the list by hand.
    qv_gatePositionRelateTo("p7-03-02.png1", trough, "p7-03-03.png1", fill);
    controls.push_back(fill);
    QvSprite* badge = stripPicture(strip, "p7-03-04.png1", 10);
    QvSprite* plate = stripPicture(strip, "p7-04.png1", 0);
    QvLabel* score = QvLabel::createWithBMFont("fonts/j-32.fnt", "1234");
    // The position has to be set before styling, which adds the record's offset to it.
    score->setPosition(fill->getPosition());
    styleLabel(score, fontRecord("Game分数fnt"));
    strip->addChild(score, 3);
    QvLabel* level = QvLabel::createWithBMFont("fonts/j-32.fnt", "200");
    level->setAnchorPoint(Vec2{0.f, 0.5f});
    level->setPosition(plate->getPosition());
    styleLabel(level, fontRecord("Game等级fnt"));
    strip->addChild(level, 1);
    (void)badge;
    QvSprite* clockPanel = add(scene, "p7-05.png1", 1);
    QvSprite* clockTrough = add(scene, "p7-06.png1", 1);
    QvSprite* clockFill = add(scene, "p7-07.png1", 2);
    qv_gatePositionRelateTo("p7-06.png1", clockTrough, "p7-07.png1", clockFill);
    controls.insert(controls.end(), {clockPanel, clockTrough, clockFill});

    // [SECTION] Checks
    const Size target = QvSprite::create(candyPicture(30, 1))->getContentSize();
    for (int kind : kCandyKinds) {
        for (int lane = 0; lane < kLanes; ++lane) {
            const Size s = QvSprite::create(candyPicture(kind, lane))->getContentSize();
            check.expect(s.width == target.width && s.height == target.height,
                         candyPicture(kind, lane) + " is not the size of the touch target");
        }
    }
    const float w = target.width, h = target.height;
    for (int k = 0; k < kCells; ++k) {
        const int lane = k % 3, row = k / 3;
        const float s = rowScale(row);
        // The box is centred on the cell and scaled by its row: a picture 100 wide at scale 0.6
        // reaches 30 to either side.
        const Rect box{cell[k].x - w * s / 2, cell[k].y - h * s / 2, w * s, h * s};
        check.expect(inside(box, visible), format("cell %d is not fully on screen", k + 1));
        if (lane == 1) {
            check.expect(std::fabs(cell[k].x - road->getPositionX()) <= kTolerance,
                         format("cell %d is off the middle lane", k + 1));
        }
        if (lane == 0) {
            // Zero when the outer lanes lie equally far from the road's middle. With the road at
            // 640 and cells at 540 and 741 the result is 1, which is within tolerance.
            const float mirror = cell[k].x + cell[k + 2].x - 2 * road->getPositionX();
            check.expect(std::fabs(mirror) <= kTolerance,
                         format("lanes 0 and 2 are not symmetric in row %d", row));
            check.expect(std::fabs(cell[k].y - cell[k + 1].y) <= 0.5f &&
                             std::fabs(cell[k].y - cell[k + 2].y) <= 0.5f,
                         format("row %d is not level", row));
            for (int l = 0; l < 2; ++l) {
                // The distance between neighbouring centres less one scaled width, which is the
                // free space between them because both share the row's scale. Centres 110 apart
                // with candies 100 wide leave 10.
                const float gap = cell[k + l + 1].x - cell[k + l].x - w * s;
                check.expect(gap >= -0.5f, format("candies of row %d overlap across lanes", row));
            }
        }
        // Road edges between the corners (far-left, far-right, near-left, near-right).
        auto edgeX = [&](int far, int near, float y) {
            // Follows the straight line between two corners to the height y. From near (300, 200)
            // to far (500, 600), a height of 400 gives t = 0.5 and x = 400. The two corners must
            // differ in height.
            const float t = (y - corners[near].y) / (corners[far].y - corners[near].y);
            return corners[near].x + t * (corners[far].x - corners[near].x);
        };
        check.expect(cell[k].x > edgeX(0, 2, cell[k].y) && cell[k].x < edgeX(1, 3, cell[k].y),
                     format("cell %d is off the road", k + 1));
        if (row < kRows - 1) {
            // Positive, because y grows upwards and later rows lie lower on the screen.
            const float spacing = cell[k].y - cell[k + 3].y;
            // Half of each candy's scaled height: a height of 100 with scales 0.5 and 0.6 should
            // give a spacing of 55. A smaller spacing overlaps, a larger one leaves a gap, and
            // both fail.
            const float touching = h * (s + rowScale(row + 1)) / 2;
            check.expect(std::fabs(spacing - touching) <= kTolerance,
                         format("cells %d and %d do not just touch", k + 1, k + 4));
        }
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        // The first and last cell of the lane define the line, so only the rows between them are
        // tested. The x expected at a cell's height is read off that line.
        const Vec2 a = cell[lane], b = cell[lane + 3 * (kRows - 1)];
        for (int row = 1; row < kRows - 1; ++row) {
            const Vec2 p = cell[lane + 3 * row];
            const float onLine = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            check.expect(
                std::fabs(p.x - onLine) <= kTolerance,
                format("cell %d is off the straight line of lane %d", lane + 3 * row + 1, lane));
        }
    }
    for (Node* control : controls) {
        check.expect(inside(screenBox(control), visible),
                     "a control-strip picture is not fully on screen");
    }
    check.expect(inside(screenBox(score), visible) && inside(screenBox(level), visible),
                 "a strip label is off screen");

    // The goal looks replace the road and the group picture in place: same box, same spot.
    auto sameRecords = [](const std::string& a, const std::string& b) {
        // Compares the layout records only, so neither picture has to be placed on the board. Both
        // position and size must match exactly, without tolerance.
        return qv_positionOfPng1InPack(a) == qv_positionOfPng1InPack(b) &&
               qv_gateGetSizeOfPng1(a) == qv_gateGetSizeOfPng1(b);
    };
    check.expect(sameRecords("p8-08.png1", "p8-08-04.png1"),
                 "the road's goal look does not cover the road exactly");
    check.expect(sameRecords(groupPicture, "p8-15.png1"),
                 "the group picture's goal look does not cover it exactly");
    // Controls are drawn inside the 960 x 720 gate of the canvas.
    for (const char* name : {"p7-01.png1", "p7-02.png1", "p7-03.png1", "p7-04.png1", "p7-05.png1",
                             "p7-06.png1", "p7-03-04.png1"}) {
        const Vec2 p = qv_positionOfPng1InPack(name);
        const Size s = qv_gateGetSizeOfPng1(name);
        const Vec2 gate = qv_gateOrigin();
        const Size gateSize = qv_gateSize();
        // Records give the centre, hence half the width to each side. The test covers the
        // horizontal extent only.
        check.expect(p.x - s.width / 2 >= gate.x && p.x + s.width / 2 <= gate.x + gateSize.width,
                     std::string(name) + " reaches outside the gate");
    }
    return check.failures();
}

// Megabytes of texture the round's own sheets take once all are loaded, for one level group:
// one picture of every sheet the round shows (the layout markers' sheet is never loaded by
// the round, which reads only their records).
double roundSheetsMegabytes(int group) {
    // Emptying the cache first keeps the sheets of the board check out of the sum. Textures in use
    // are reckoned anew, so the caller must have printed the board's own figure before.
    qv_gatePurgeCachedData();
    for (const std::string& name :
         {std::string("p1-01.png"), std::string("p8-01.png"), std::string("p8-08.png1"),
          std::string("p8-20.png1"), std::string("p8-16.png"), std::string("p7-01.png1"),
          format("p9-%02d.png1", group), std::string("p10-01.png"), std::string("p17-01.png"),
          std::string("p17-06.png"), std::string("p36-01.png"), std::string("p6-12.png1")}) {
        qv_gateCompilePlistForPng1(name);
    }
    return qv_gateGetMemoryUsage();
}

void parseEverySheet(const std::string& resourceDir) {
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(resourceDir)) {
        if (entry.path().extension() == ".plist")
            sheets.push_back(entry.path().filename());
    }
    // Directory order is unspecified, so the names are sorted to have the sheets parsed in the
    // same order on each machine.
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets)
        qv_gateParsePlist(sheet);
}

}  // namespace

int runBoardCheck(const std::string& resourceDir, const std::string& outDir, int group) {
    if (group < 1 || group > 10) {
        std::fprintf(stderr, "board check: level group %d is not 1..10\n", group);
        return 1;
    }
    std::error_code ignored;
    // The error is not looked at here: if the folder cannot be made, saving the picture fails
    // below and is counted there.
    std::filesystem::create_directories(outDir, ignored);
    int failures = 0;
    for (const FrameSize& frame : kFrames) {
        const std::string label = format("%dx%d", frame.width, frame.height);
        std::string error;
        std::unique_ptr<HeadlessEGLContext> egl =
            HeadlessEGLContext::create(frame.width, frame.height, &error);
        if (!egl) {
            std::fprintf(stderr, "board check: no headless EGL context: %s\n", error.c_str());
            return 1;
        }
        Director& director = Director::getInstance();
        GLView* view = GLView::createWithRect(
            "board-check",
            Rect{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)});
        director.setOpenGLView(view);
        // The GL backend is made only once a context exists for it, so this has to follow the
        // creation of the EGL context.
        director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
        FileUtils::getInstance()->setSearchPaths({resourceDir + "/"});
        // Set before any picture is loaded, since it decides the format of textures made
        // afterwards and the memory figures are quoted for it.
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
        qv_gateSetDesignSize1280x720_960();
        parseEverySheet(resourceDir);

        Scene* scene = Scene::create();
        // A new Checker for each size starts from zero, so adding its count to the total does not
        // count earlier failures again.
        Checker check(label);
        failures += buildAndCheckBoard(scene, group, check);
        director.runWithScene(scene);
        director.mainLoop(kFrameDt);
        director.mainLoop(kFrameDt);

        const std::string file = outDir + "/board-" + label + ".png";
        Image image;
        // An unreadable frame or an unwritten file counts as one more failure, and the sizes after
        // it are still checked.
        if (director.getRenderer().readPixels(image) && image.saveToFile(file)) {
            std::printf(
                "board check %s (group %d): %s, %s, textures of this board %.2f MB at RGBA4444\n",
                label.c_str(), group, file.c_str(),
                check.failures() == 0 ? "all checks passed" : "checks FAILED",
                qv_gateGetMemoryUsage());
        } else {
            std::fprintf(stderr, "board check: cannot write %s\n", file.c_str());
            ++failures;
        }
        // Measured for the first size only, and after the saving and the memory line above,
        // because the measurement empties the picture cache.
        if (&frame == &kFrames[0]) {
            std::printf("round sheets of group %d, all loaded: %.2f MB at RGBA4444\n", group,
                        roundSheetsMegabytes(group));
        }
        // Textures and the director go before the context, because releasing GL objects needs the
        // context they were made in.
        qv_gatePurgeCachedData();
        Director::reset();
        egl.reset();
    }
    return failures == 0 ? 0 : 1;
}
