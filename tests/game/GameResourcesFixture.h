#pragma once
// The game's tests on the packed resources the build writes (the real "p1-", "p2-" sheets,
// fonts, sounds and INI file): the resource folder as the one search path, a private store
// file for the player state, a recording host for message boxes, and every framework
// singleton the game touches back at its start state afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_ini.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/qv_engine_hooks.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_hook.h"
#include "qvos/ui/qv_init.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/core/RecordingHost.h"

class GameResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetFramework();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorblix-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        engine::UserDefault::setStoreFilePath((scratch_ / "store.sqlite").string());
        engine::FileUtils::getInstance()->setSearchPaths({std::string(ZORBLIX_RES_DIR) + "/"});
        qv_fileResetCachedDirs();
        harness_ = std::make_unique<engine::testing::EngineHarness>();
    }
    void TearDown() override {
        harness_.reset();
        resetFramework();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath("");
        engine::FileUtils::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }

    engine::testing::EngineHarness& harness() { return *harness_; }
    // A fresh harness whose window has `frame` pixels (the design stays 1280 x 720); call it
    // before building a screen.
    void useFrameSize(const engine::Size& frame) {
        harness_.reset();
        harness_ = std::make_unique<engine::testing::EngineHarness>(frame);
    }

    // Seconds of frames at the harness's fixed dt.
    void stepSeconds(float seconds) { harness_->step(static_cast<int>(seconds * 60.f + 0.5f)); }

    static engine::NullAudioBackend& audio() {
        return dynamic_cast<engine::NullAudioBackend&>(
            engine::AudioEngine::getInstance()->getBackend());
    }

    // Registers every packed sheet, as the application's start does.
    static void parseEverySheet() {
        for (const auto& entry : std::filesystem::directory_iterator(ZORBLIX_RES_DIR)) {
            if (entry.path().extension() == ".plist") {
                qv_gateParsePlist(entry.path().filename().string());
            }
        }
    }

    // The children of `node` that are a T, in drawing order.
    template <class T>
    static std::vector<T*> childrenOf(const engine::Node* node) {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) {
                found.push_back(t);
            }
        }
        return found;
    }

    // The save record as a fresh start would read it from the store, once the save asked for
    // in the last frame has been written (one more frame runs first).
    SaveRecord storedRecord() {
        harness().step();
        std::vector<unsigned char> bytes(SaveRecord::kSize + 1);
        const int n = qv_dataLoad("data", bytes.data(), static_cast<int>(bytes.size()));
        SaveRecord record;
        EXPECT_EQ(n, SaveRecord::kSize) << "no record of the right size was saved";
        if (n == SaveRecord::kSize) {
            record.fromBytes(bytes.data());
        }
        return record;
    }

    RecordingHost host_;

private:
    static void resetFramework() {
        PageData::destroyInstance();
        QvPlayer::destroyInstance();
        qv_initResetForTests();
        qv_hookResetForTests();
        qv_gateResetForTests();
        qv_screenResetForTests();
        qv_iniResetForTests();
        qv_appSettingsReset();
        qv_fileResetCachedDirs();
        qv_setUTF82GBKFunction(nullptr);
        qv_setNewestSceneForMenu(nullptr);
        engine::setSpriteFramePlistHook(nullptr);
        engine::setSpriteFramePlistTextureHook(nullptr);
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        engine::GLView::setMultiTouchEnabled(true);
        engine::AudioEngine::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
    }

    std::unique_ptr<engine::testing::EngineHarness> harness_;
    std::filesystem::path scratch_;
};
