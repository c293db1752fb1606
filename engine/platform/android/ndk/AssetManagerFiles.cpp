/*
 * Serves files from the APK by opening assets by name through the NDK. Java hands over its
 * AssetManager through setAssetManager, which wraps it with create and installs the result in
 * FileUtils. Each query opens its own asset or folder and closes it before returning, so no state
 * is kept between calls but the manager itself.
 */
#include "engine/platform/android/ndk/AssetManagerFiles.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "engine/platform/android/jni/JavaVmThread.h"

namespace engine {

namespace {

// Closes an open asset at the end of a scope.
struct AssetCloser {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
using AssetHandle = std::unique_ptr<AAsset, AssetCloser>;

AssetHandle openAsset(AAssetManager* manager, const std::string& name, int mode) {
    // The root itself is a folder, never a file; AAssetManager_open("") is undefined.
    if (name.empty()) {
        return AssetHandle();
    }
    return AssetHandle(AAssetManager_open(manager, name.c_str(), mode));
}

}  // namespace

std::unique_ptr<AssetManagerFiles> AssetManagerFiles::create(JNIEnv* env,
                                                             jobject javaAssetManager) {
    if (env == nullptr || javaAssetManager == nullptr) {
        return nullptr;
    }
    // The native manager belongs to the Java object and is valid only while that object lives,
    // hence the global reference taken below.
    AAssetManager* manager = AAssetManager_fromJava(env, javaAssetManager);
    if (manager == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<AssetManagerFiles>(
        new AssetManagerFiles(env->NewGlobalRef(javaAssetManager), manager));
}

AssetManagerFiles::AssetManagerFiles(jobject globalRef, AAssetManager* manager)
    : javaManager_(globalRef), manager_(manager) {}

AssetManagerFiles::~AssetManagerFiles() {
    // The global reference can be deleted from any thread; env attaches the current one if needed.
    if (JNIEnv* env = JavaVmThread::env()) {
        env->DeleteGlobalRef(javaManager_);
    }
}

bool AssetManagerFiles::isFile(const std::string& name) const {
    // The temporary handle closes the asset at the end of this statement.
    return openAsset(manager_, name, AASSET_MODE_UNKNOWN) != nullptr;
}

bool AssetManagerFiles::isDirectory(const std::string& name) const {
    // AAssetDir lists only files, and opening a missing folder succeeds with an empty list:
    // a folder exists when it has at least one file.
    AAssetDir* dir = AAssetManager_openDir(manager_, name.c_str());
    if (dir == nullptr) {
        return false;
    }
    const bool hasFile = AAssetDir_getNextFileName(dir) != nullptr;
    AAssetDir_close(dir);
    // The root counts as a folder even when no file lies directly in it. A folder that holds only
    // subfolders reports false.
    return name.empty() || hasFile;
}

// Gives the whole asset or fails: out is not touched on a path that returns false.
bool AssetManagerFiles::read(const std::string& name, Data& out) const {
    AssetHandle asset = openAsset(manager_, name, AASSET_MODE_BUFFER);
    if (!asset) {
        return false;
    }
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) {
        return false;
    }
    // Handled apart because malloc(0) may return null, which would look like a lack of memory.
    if (length == 0) {
        out.clear();
        return true;
    }
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
    if (bytes == nullptr) {
        return false;
    }
    size_t used = 0;
    // AAsset_read may return less than asked, so reading goes on from used: 1000 bytes can come as
    // 600 and then 400. Zero or an error before the full length means the asset is cut short, and
    // the read fails.
    while (used < static_cast<size_t>(length)) {
        const int n = AAsset_read(asset.get(), bytes + used, static_cast<size_t>(length) - used);
        if (n <= 0) {
            std::free(bytes);
            return false;
        }
        used += static_cast<size_t>(n);
    }
    out.fastSet(bytes, static_cast<ssize_t>(used));
    return true;
}

std::int64_t AssetManagerFiles::size(const std::string& name) const {
    AssetHandle asset = openAsset(manager_, name, AASSET_MODE_UNKNOWN);
    // -1 marks an asset that cannot be opened, which keeps it apart from an empty one of size 0.
    return asset ? static_cast<std::int64_t>(AAsset_getLength64(asset.get())) : -1;
}

namespace {

// Runs on the GL thread, queued there by the Java host like every other native.
void JNICALL setAssetManager(JNIEnv* env, jclass, jobject javaAssetManager) {
    // A null Java manager makes create return null, and that null is passed on to FileUtils.
    FileUtils::getInstance()->setPackagedFiles(AssetManagerFiles::create(env, javaAssetManager));
}

}  // namespace

bool AssetManagerFiles::registerNatives(JNIEnv* env, jclass nativeClass) {
    static char kName[] = "nativeSetAssetManager";
    static char kSig[] = "(Ljava/lang/Object;)V";
    const JNINativeMethod methods[] = {{kName, kSig, reinterpret_cast<void*>(&setAssetManager)}};
    if (env->RegisterNatives(nativeClass, methods, 1) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    return true;
}

}  // namespace engine
