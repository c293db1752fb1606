#pragma once
// The pieces HttpClient shares with its network side. The client half (HttpClient.cpp) is the
// same everywhere; the worker is the platform's: HttpCurlWorker.cpp (libcurl) on desktop
// systems, platform/android/jni/HttpJavaWorker.cpp (the Java host's HttpURLConnection, with
// the system's trust store) on Android.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class Scheduler;

// Everything the worker needs to run one request: plain data, so nothing owned by the main
// thread (callbacks and what they capture) ever crosses to the worker.
struct HttpJob {
    std::uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeout = 0;
    long readTimeout = 0;
    std::size_t maxResponseSize = 0;
};

struct HttpClient::Outcome {
    std::uint64_t id = 0;
    bool succeeded = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
};

// Shared by the client and every completion it posts. Main thread only: a completion that runs
// after the client is gone finds a null client and does nothing.
struct HttpClient::Lifeline {
    HttpClient* client = nullptr;
};

// The network thread: runs the queued jobs and posts each outcome to the main-thread queue of
// the scheduler it was given. Every method is called on the main thread.
class HttpClient::Worker {
public:
    explicit Worker(std::shared_ptr<Lifeline> lifeline);
    // Aborts what is in flight, joins the thread, then lets go of the scheduler; outcomes of
    // aborted jobs are never posted.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The scheduler is retained here, on the main thread, for as long as outcomes may be
    // posted to it; the thread only calls its thread-safe queue.
    void setScheduler(Scheduler* scheduler);
    void enqueue(HttpJob job);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
