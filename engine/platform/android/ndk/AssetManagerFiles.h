#pragma once

#include <jni.h>

#include <memory>

#include "engine/platform/PackagedFiles.h"

struct AAssetManager;

namespace engine {

// The APK's assets as the engine's packaged files, read through the NDK's AAssetManager. The
// Java AssetManager it wraps is kept alive by a global reference for as long as this lives.
// AAssetManager may be used from any thread.
class AssetManagerFiles : public PackagedFiles {
public:
    // Wraps the Java android.content.res.AssetManager; null when it is null.
    static std::unique_ptr<AssetManagerFiles> create(JNIEnv* env, jobject javaAssetManager);
    ~AssetManagerFiles() override;

    bool isFile(const std::string& name) const override;
    bool isDirectory(const std::string& name) const override;
    bool read(const std::string& name, Data& out) const override;
    std::int64_t size(const std::string& name) const override;

    // Binds ZorblixNative.nativeSetAssetManager(Object), which installs the APK's assets
    // into FileUtils; false when JNI refused it.
    static bool registerNatives(JNIEnv* env, jclass nativeClass);

private:
    AssetManagerFiles(jobject globalRef, AAssetManager* manager);

    jobject javaManager_;  // global reference
    AAssetManager* manager_;
};

}  // namespace engine
