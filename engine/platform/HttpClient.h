#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

// Performs HTTP GET and POST requests on one worker thread (libcurl; on Android the Java
// host's HttpURLConnection) and hands every outcome back to the main thread through the
// director scheduler's main-thread queue, so callbacks run at the start of a frame like any
// other scheduled work. All methods are main-thread only.
//
// Each request runs to exactly one callback, with one exception: shutting the client down
// (destroyInstance, or process exit) aborts the requests in flight and drops their callbacks
// without calling them; the callbacks are destroyed on the main thread.
//
// TLS peers are always verified against the system's certificate store. Only http:// and
// https:// addresses are fetched, and redirects are not followed (a 3xx is a failure).
class HttpClient {
public:
    static constexpr int kDefaultConnectTimeout = 10;  // seconds
    static constexpr int kDefaultReadTimeout = 30;     // seconds
    // Longest a request may take from start to end, whatever the other two time-outs allow.
    static constexpr int kDefaultRequestTimeout = 120;  // seconds
    static constexpr std::size_t kDefaultMaxResponseSize = 64u << 20;

    static HttpClient* getInstance();
    // Aborts what is in flight, joins the worker and deletes the instance; returns promptly
    // even while a server is stalling. Safe to call when there is no instance, and from inside
    // a completion callback. Also runs at process exit.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request (copied) and returns at once. The completion is delivered through the
    // scheduler of the director that is current when the request is sent.
    void send(const HttpRequest& request);

    // Time allowed to establish the connection, TLS handshake included.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // Once connected, the longest time without a byte moving in either direction. Both
    // time-outs apply to requests sent after the change.
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // The whole request, connection to last byte: a server that keeps trickling a byte now
    // and then gets past the read time-out but not past this. 0 for no limit.
    void setTimeoutForRequest(int seconds) { requestTimeout_ = seconds; }
    int getTimeoutForRequest() const { return requestTimeout_; }
    // A body larger than this fails the request instead of growing without bound; a request
    // may ask for a lower limit of its own.
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }

    // Requests sent whose callback has not run yet.
    std::size_t getPendingRequestCount() const { return pending_.size(); }

    // The network side's parts (engine/platform/HttpWorker.h); each platform has its own
    // worker thread behind them.
    struct Outcome;
    struct Lifeline;
    class Worker;

private:
    HttpClient();
    ~HttpClient();
    void deliver(Outcome& outcome);

    std::shared_ptr<Lifeline> lifeline_;
    std::unique_ptr<Worker> worker_;
    std::unordered_map<std::uint64_t, HttpRequest> pending_;  // by request id
    std::uint64_t nextId_ = 1;
    int connectTimeout_ = kDefaultConnectTimeout;
    int readTimeout_ = kDefaultReadTimeout;
    int requestTimeout_ = kDefaultRequestTimeout;
    std::size_t maxResponseSize_ = kDefaultMaxResponseSize;
};

}  // namespace engine
