#pragma once
// The menu screens on the real "p1-" and "p16-" sheets, with the audio player asking the
// player state as the application makes it, and a host whose external storage is a scratch
// folder so that a shared screenshot can really be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"

class MenuScreenFixture : public GameResourcesFixture {
protected:
    using AudioCall = engine::NullAudioBackend::Call;

    // External storage in a folder of its own; every other answer is RecordingHost's.
    class StorageHost : public RecordingHost {
    public:
        std::string storage;
        std::string getSDCardPath() override { return storage; }
    };

    void SetUp() override {
        GameResourcesFixture::SetUp();
        // One folder per process: ctest runs tests side by side.
        storage_ = std::filesystem::path(::testing::TempDir()) /
                   ("zorblix-menu-storage-" + std::to_string(getpid()));
        std::filesystem::create_directories(storage_);
        host.storage = storage_.string();
        qv_hostSet(&host);
        for (const char* sheet : {"p1-bg.plist", "p1.plist", "p16.plist"}) {
            qv_gateParsePlist(sheet);
        }
        QvPlayer* player = QvPlayer::getInstance();
        player->setSoundEnableFunc([] { return PageData::getInstance()->soundOn != 0; });
        player->setMusicEnableFunc([] { return PageData::getInstance()->musicOn != 0; });
    }
    void TearDown() override {
        qv_hostSet(&host_);
        QvParticle::purgeTemplates();
        GameResourcesFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(storage_, ignored);
    }

    // Runs `scene` as the newest scene (the one whose buttons answer) and returns its screen
    // layer.
    template <class Page>
    Page* show(QvScene* scene) {
        EXPECT_NE(scene, nullptr);
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        return screenOf<Page>(scene);
    }

    template <class Page>
    static Page* screenOf(engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* page = dynamic_cast<Page*>(child)) {
                return page;
            }
        }
        return nullptr;
    }

    static const char* runningSceneName() {
        auto* scene = dynamic_cast<QvScene*>(engine::Director::getInstance().getRunningScene());
        return scene ? scene->getSceneName() : "<not a QvScene>";
    }

    // How many calls of `kind` on the resource `path` the audio system has received since
    // `from` (it is handed the file's full path in the resource folder).
    static int audioCalls(AudioCall::Kind kind, const std::string& path, size_t from = 0) {
        const std::string full = std::string(ZORBLIX_RES_DIR) + "/" + path;
        int count = 0;
        const auto& calls = audio().calls();
        for (size_t i = from; i < calls.size(); ++i) {
            count += calls[i].kind == kind && calls[i].path == full;
        }
        return count;
    }

    StorageHost host;
    std::filesystem::path storage_;
};
