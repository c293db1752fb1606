#pragma once
// The pieces HttpClient shares with its network side. The client half (HttpClient.cpp) is the
// same everywhere; the worker is the platform's: HttpCurlWorker.cpp (libcurl) on desktop
// systems, platform/android/jni/HttpJavaWorker.cpp (the Java host's HttpURLConnection, with
// the system's trust store) on Android.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
    long requestTimeout = 0;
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

// The network side of the client. Every method is called on the main thread.
class HttpClient::Worker {
public:
    explicit Worker(std::shared_ptr<Lifeline> lifeline);
    // Stops posting, aborts what is in flight and joins the thread, then lets go of the
    // scheduler; outcomes of aborted jobs are never posted.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The scheduler is retained here, on the main thread, for as long as outcomes may be
    // posted to it; the network thread only calls its thread-safe queue.
    void setScheduler(Scheduler* scheduler);
    void enqueue(HttpJob job);

    // Where the network thread leaves each outcome: the main-thread queue of the current
    // scheduler, until closed. post() may be called from any thread.
    class Mailbox {
    public:
        explicit Mailbox(std::shared_ptr<Lifeline> lifeline) : lifeline_(std::move(lifeline)) {}
        void post(std::shared_ptr<Outcome> outcome);
        void setScheduler(Scheduler* scheduler);
        // From here on every post is dropped.
        void close();

    private:
        std::shared_ptr<Lifeline> lifeline_;
        std::mutex mutex_;  // guards scheduler_ and closed_
        Scheduler* scheduler_ = nullptr;
        bool closed_ = false;
    };

    // The platform's network thread: runs each job and posts its outcome to the mailbox.
    // Destroying it aborts what is in flight and joins the thread.
    class Impl {
    public:
        // Defined by the platform's worker file.
        static std::unique_ptr<Impl> create(Mailbox& mailbox);
        virtual ~Impl() = default;
        virtual void enqueue(HttpJob job) = 0;
    };

private:
    Mailbox mailbox_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
