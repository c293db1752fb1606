// The network side of HttpClient on Android: hands each request to the Java host
// (com.zorblix.engine.HttpHost, java.net.HttpURLConnection) on a thread of its own, so
// requests run side by side as curl's do, and TLS uses the platform's own stack and the system
// trust store: no HTTP or TLS library ships in the app.
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/platform/HttpWorker.h"
#include "engine/platform/android/jni/JavaVmThread.h"

namespace engine {

namespace {

// JNI class names are written with slashes instead of dots.
constexpr const char* kHostClass = "com/zorblix/engine/HttpHost";
// Must match the Java method exactly, or the lookup fails: URL, POST flag, body, header lines,
// then four ints for the connect, read and whole-request timeouts and the largest response size.
constexpr const char* kPerformSig =
    "(Ljava/lang/String;Z[B[Ljava/lang/String;IIII)Lcom/zorblix/engine/HttpHost$Result;";

// Seconds as the milliseconds HttpURLConnection takes; 0 means no limit for both.
jint toMillis(long seconds) {
    // 30 becomes 30000. The bound keeps the product inside a 32-bit jint: 2000000 seconds or more,
    // like zero or a negative value, gives 0.
    return seconds > 0 && seconds < 2000000 ? static_cast<jint>(seconds * 1000) : 0;
}

// Runs one thread per job. The constructor looks up the Java side, enqueue starts a thread,
// performJob makes the blocking Java call there and the outcome goes to the mailbox. The threads
// use this object's members, so the destructor joins them before anything is released.
class JavaWorker : public HttpClient::Worker::Impl {
public:
    // Main (GL) thread: app classes are only found from a thread Java made, so the host class
    // and its methods are looked up here, once.
    explicit JavaWorker(HttpClient::Worker::Mailbox& mailbox) : mailbox_(mailbox) {
        if (JNIEnv* env = JavaVmThread::env()) {
            jclass found = env->FindClass(kHostClass);
            jclass result = found ? env->FindClass("com/zorblix/engine/HttpHost$Result") : nullptr;
            if (found != nullptr && result != nullptr) {
                // FindClass returns a local reference, valid only on this thread and until the
                // native call returns; the global one can be used from the request threads.
                hostClass_ = static_cast<jclass>(env->NewGlobalRef(found));
                resultClass_ = static_cast<jclass>(env->NewGlobalRef(result));
                perform_ = env->GetStaticMethodID(hostClass_, "perform", kPerformSig);
                abortAll_ =
                    perform_ ? env->GetStaticMethodID(hostClass_, "abortAll", "()V") : nullptr;
            }
            // A failed lookup leaves a Java exception pending, which has to be cleared before
            // further JNI calls.
            if (JavaVmThread::clearException(env, "HttpHost lookup") || !perform_ || !abortAll_) {
                std::fprintf(stderr, "http: the Java host class HttpHost is missing\n");
                // A null perform_ marks the host as unusable: performJob then answers each job
                // with an error instead of calling Java.
                perform_ = nullptr;
            } else {
                codeField_ = env->GetFieldID(resultClass_, "code", "I");
                bodyField_ = env->GetFieldID(resultClass_, "body", "[B");
                errorField_ = env->GetFieldID(resultClass_, "error", "Ljava/lang/String;");
            }
        }
    }

    // Main thread. Requests blocked in the network are cut off, so the joins return promptly;
    // their outcomes find the mailbox closed.
    ~JavaWorker() override {
        // The list is taken over under the lock, and the joins below run without holding it.
        std::list<Request> running;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shutdown_ = true;
            running.swap(requests_);
        }
        // abortAll_ is null when the lookup failed, and then there is no Java call to cut off.
        if (JNIEnv* env = JavaVmThread::env(); env && hostClass_ && abortAll_) {
            env->CallStaticVoidMethod(hostClass_, abortAll_);
            JavaVmThread::clearException(env, "HttpHost.abortAll");
        }
        // Destroying a std::thread that is still joinable terminates the process, so finished
        // requests are joined here as well.
        for (Request& request : running) {
            request.thread.join();
        }
        // Released only after the joins, because a running performJob still calls through
        // hostClass_ and reads fields found through resultClass_.
        if (JNIEnv* env = JavaVmThread::env()) {
            if (hostClass_) {
                env->DeleteGlobalRef(hostClass_);
            }
            if (resultClass_) {
                env->DeleteGlobalRef(resultClass_);
            }
        }
    }

    void enqueue(HttpJob job) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutdown_) {
            return;
        }
        // Threads of finished requests are joined here, so they never pile up.
        for (auto it = requests_.begin(); it != requests_.end();) {
            // The flag is set after the outcome is posted, so this join waits only for the
            // thread's last steps and does not hold up the caller for a network call.
            if (*it->done) {
                it->thread.join();
                it = requests_.erase(it);
            } else {
                ++it;
            }
        }
        // Shared between the thread and its list entry, so the flag lives as long as either of
        // them needs it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The job is moved into the lambda, so the thread owns its data after enqueue has
        // returned.
        requests_.push_back(Request{std::thread([this, job = std::move(job), done] {
                                        mailbox_.post(performJob(job));
                                        *done = true;
                                    }),
                                    done});
    }

private:
    // One request's thread, attached to the VM for its life.
    struct Request {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // A request's thread.
    std::shared_ptr<HttpClient::Outcome> performJob(const HttpJob& job) {
        // Each path below returns this outcome with the job's id, so a failed request is answered
        // too.
        auto outcome = std::make_shared<HttpClient::Outcome>();
        outcome->id = job.id;
        JNIEnv* env = JavaVmThread::env();
        if (env == nullptr || perform_ == nullptr) {
            outcome->error = "no HTTP host";
            return outcome;
        }
        // A natively attached thread has no Java caller to free its local references, so the frame
        // collects them until PopLocalFrame. On failure no frame was pushed and none is popped.
        if (env->PushLocalFrame(16) != JNI_OK) {
            env->ExceptionClear();
            outcome->error = "out of memory";
            return outcome;
        }
        jstring url = env->NewStringUTF(job.url.c_str());
        // A request without a body passes an empty array, not null; null here means the allocation
        // failed.
        jbyteArray body = env->NewByteArray(static_cast<jsize>(job.body.size()));
        if (body != nullptr && !job.body.empty()) {
            env->SetByteArrayRegion(body, 0, static_cast<jsize>(job.body.size()),
                                    reinterpret_cast<const jbyte*>(job.body.data()));
        }
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray headers =
            env->NewObjectArray(static_cast<jsize>(job.headers.size()), stringClass, nullptr);
        for (size_t i = 0; headers != nullptr && i < job.headers.size(); ++i) {
            jstring line = env->NewStringUTF(job.headers[i].c_str());
            env->SetObjectArrayElement(headers, static_cast<jsize>(i), line);
            // Freed in each round, so a request with many headers does not outgrow the 16
            // references reserved above.
            env->DeleteLocalRef(line);
        }
        // Java's int is signed 32-bit, so larger limits are capped at 0x7fffffff.
        const jint maxBytes = job.maxResponseSize < 0x7fffffffu
                                  ? static_cast<jint>(job.maxResponseSize)
                                  : static_cast<jint>(0x7fffffff);
        jobject result = nullptr;
        // If an argument could not be made, result stays null and the branch below reports the
        // failure.
        if (url != nullptr && body != nullptr && headers != nullptr) {
            result = env->CallStaticObjectMethod(
                hostClass_, perform_, url,
                job.type == HttpRequest::Type::POST ? JNI_TRUE : JNI_FALSE, body, headers,
                toMillis(job.connectTimeout), toMillis(job.readTimeout),
                toMillis(job.requestTimeout), maxBytes);
        }
        // The exception check comes first, so that it is cleared even when result is null.
        if (JavaVmThread::clearException(env, "HttpHost.perform") || result == nullptr) {
            outcome->error = "the HTTP host failed";
        } else {
            outcome->code = env->GetIntField(result, codeField_);
            auto bytes = static_cast<jbyteArray>(env->GetObjectField(result, bodyField_));
            if (bytes != nullptr) {
                const jsize n = env->GetArrayLength(bytes);
                // Sized before the copy, because GetByteArrayRegion writes straight into the
                // vector's storage.
                outcome->body.resize(static_cast<size_t>(n));
                if (n > 0) {
                    env->GetByteArrayRegion(bytes, 0, n,
                                            reinterpret_cast<jbyte*>(outcome->body.data()));
                }
            }
            auto error = static_cast<jstring>(env->GetObjectField(result, errorField_));
            if (error != nullptr) {
                // The characters belong to the VM, so they are copied into the outcome before
                // being released.
                const char* chars = env->GetStringUTFChars(error, nullptr);
                outcome->error = chars != nullptr ? chars : "error";
                if (chars != nullptr) {
                    env->ReleaseStringUTFChars(error, chars);
                }
            } else if (outcome->code < 200 || outcome->code > 299) {
                // An error text from the host takes precedence over the status. A 404 without one
                // gives "HTTP status 404", and the body read above is kept.
                outcome->error = "HTTP status " + std::to_string(outcome->code);
            } else {
                outcome->succeeded = true;
            }
        }
        // Frees the local references made since the push; the outcome holds only C++ copies by
        // now.
        env->PopLocalFrame(nullptr);
        return outcome;
    }

    // Held by reference, so the mailbox must outlive this worker and its threads.
    HttpClient::Worker::Mailbox& mailbox_;
    jclass hostClass_ = nullptr;    // global reference
    jclass resultClass_ = nullptr;  // global reference
    // Written only in the constructor, before a request thread exists, so the threads read it and
    // the IDs below without the lock.
    jmethodID perform_ = nullptr;
    jmethodID abortAll_ = nullptr;
    jfieldID codeField_ = nullptr;
    jfieldID bodyField_ = nullptr;
    jfieldID errorField_ = nullptr;

    std::mutex mutex_;  // guards requests_ and shutdown_
    std::list<Request> requests_;
    bool shutdown_ = false;
};

}  // namespace

// Supplies the platform's implementation behind HttpClient's worker.
std::unique_ptr<HttpClient::Worker::Impl> HttpClient::Worker::Impl::create(Mailbox& mailbox) {
    return std::make_unique<JavaWorker>(mailbox);
}

}  // namespace engine
