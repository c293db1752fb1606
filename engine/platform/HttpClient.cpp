#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

HttpClient* gInstance = nullptr;
bool gAtExitRegistered = false;

// How long the worker sleeps in one poll while transfers run; new requests and shutdown wake
// it at once, so this only bounds how often curl gets to check its own time-outs.
constexpr int kPollMilliseconds = 100;

// Everything the worker needs to run one request: plain data, so nothing owned by the main
// thread (callbacks and what they capture) ever crosses to the worker.
struct Job {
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

}  // namespace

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

// [SECTION] Worker

// The network thread: runs every queued request concurrently on one curl multi handle and
// posts each outcome to the main-thread queue of the scheduler it was given.
class HttpClient::Worker {
public:
    explicit Worker(std::shared_ptr<Lifeline> lifeline) : lifeline_(std::move(lifeline)) {
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }

    // Main thread. Aborts the transfers in flight (the progress callback refuses to go on and
    // the poll is woken), joins the thread, then lets go of the scheduler.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shutdown_ = true;
        }
        if (multi_) {
            curl_multi_wakeup(multi_);
        }
        wake_.notify_all();
        thread_.join();
        if (multi_) {
            curl_multi_cleanup(multi_);
        }
        setScheduler(nullptr);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Main thread. The scheduler is retained here, on the main thread, for as long as
    // outcomes may be posted to it; the worker only calls its thread-safe queue.
    void setScheduler(Scheduler* scheduler) {
        Scheduler* old = nullptr;
        if (scheduler) {
            scheduler->retain();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            old = scheduler_;
            scheduler_ = scheduler;
        }
        if (old) {
            old->release();
        }
    }

    void enqueue(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        if (multi_) {
            curl_multi_wakeup(multi_);
        }
        wake_.notify_all();
    }

private:
    // One request on its way; owned by the worker thread.
    struct Transfer {
        Worker* worker = nullptr;
        Job job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::vector<char> body;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy) {
                curl_easy_cleanup(easy);
            }
            curl_slist_free_all(headers);
        }
    };

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer->body.size() + bytes > transfer->job.maxResponseSize) {
            transfer->tooLarge = true;
            return 0;  // makes curl fail the transfer with a write error
        }
        transfer->body.insert(transfer->body.end(), data, data + bytes);
        return bytes;
    }

    // Called by curl at least once a second and whenever data moves; a non-zero answer aborts.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        return transfer->worker->shutdown_.load() ? 1 : 0;
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<Job> jobs;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (active.empty()) {
                    wake_.wait(lock, [this] { return shutdown_.load() || !jobs_.empty(); });
                }
                if (shutdown_) {
                    break;
                }
                jobs.swap(jobs_);
            }
            for (Job& job : jobs) {
                start(std::move(job), active);
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectFinished(active);
            if (!active.empty()) {
                curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
            }
        }
        // Shutdown: the outcomes of aborted transfers are never posted.
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi_, transfer->easy);
        }
        active.clear();
    }

    void start(Job job, std::vector<std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->worker = this;
        transfer->job = std::move(job);
        transfer->easy = multi_ ? curl_easy_init() : nullptr;
        if (!transfer->easy) {
            post(failure(*transfer, "could not start a transfer"));
            return;
        }
        CURL* easy = transfer->easy;
        const Job& j = transfer->job;
        curl_easy_setopt(easy, CURLOPT_URL, j.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Signals would hit whichever thread is running; time-outs are checked by polling.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, j.connectTimeout);
        // Fewer than one byte per second for readTimeout seconds once the request is under
        // way: the server has stalled.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, j.readTimeout);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, j.requestTimeout);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

        for (const std::string& header : j.headers) {
            transfer->headers = curl_slist_append(transfer->headers, header.c_str());
        }
        // No "100 Continue" round trip for large bodies: not every server answers it.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

        if (j.type == HttpRequest::Type::POST) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Never a null pointer: curl would then read the body from stdin.
            static const char kEmpty[] = "";
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, j.body.empty() ? kEmpty : j.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(j.body.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }

        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            post(failure(*transfer, "could not start a transfer"));
            return;
        }
        active.push_back(std::move(transfer));
    }

    void collectFinished(std::vector<std::unique_ptr<Transfer>>& active) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi_, easy);
            for (auto it = active.begin(); it != active.end(); ++it) {
                if ((*it)->easy == easy) {
                    post(finish(**it, result));
                    active.erase(it);
                    break;
                }
            }
        }
    }

    static std::shared_ptr<Outcome> failure(const Transfer& transfer, const std::string& error) {
        auto outcome = std::make_shared<Outcome>();
        outcome->id = transfer.job.id;
        outcome->error = error;
        return outcome;
    }

    static std::shared_ptr<Outcome> finish(Transfer& transfer, CURLcode result) {
        auto outcome = std::make_shared<Outcome>();
        outcome->id = transfer.job.id;
        long code = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
        outcome->code = code;
        if (result != CURLE_OK) {
            // A broken-off body is of no use to anyone; it is not carried to the main thread.
            transfer.body = std::vector<char>();
            std::string detail =
                transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
            if (transfer.tooLarge) {
                detail = "response larger than " + std::to_string(transfer.job.maxResponseSize) +
                         " bytes";
            } else if (result == CURLE_OPERATION_TIMEDOUT) {
                detail = "time-out: " + detail;
            }
            outcome->error = detail;
        } else if (code < 200 || code > 299) {
            outcome->error = "HTTP status " + std::to_string(code);
        } else {
            outcome->succeeded = true;
        }
        outcome->body = std::move(transfer.body);
        return outcome;
    }

    // Worker thread. The posted function runs or is destroyed on the main thread; it holds
    // only shared, plain data.
    void post(std::shared_ptr<Outcome> outcome) {
        std::shared_ptr<Lifeline> lifeline = lifeline_;
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutdown_ || !scheduler_) {
            return;
        }
        scheduler_->runOnMainThread([lifeline, outcome] {
            if (lifeline->client) {
                lifeline->client->deliver(*outcome);
            }
        });
    }

    std::shared_ptr<Lifeline> lifeline_;
    CURLM* multi_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;  // guards jobs_, scheduler_ and the moment shutdown_ is raised
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    Scheduler* scheduler_ = nullptr;  // retained and released on the main thread
    std::atomic<bool> shutdown_{false};
};

// [SECTION] Client

HttpClient* HttpClient::getInstance() {
    if (!gInstance) {
        gInstance = new HttpClient();
        if (!gAtExitRegistered) {
            gAtExitRegistered = true;
            // A worker still running inside curl while the process tears OpenSSL down would
            // crash; stop it first.
            std::atexit([] { HttpClient::destroyInstance(); });
        }
    }
    return gInstance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = gInstance;
    gInstance = nullptr;
    delete client;
}

HttpClient::HttpClient() : lifeline_(std::make_shared<Lifeline>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    lifeline_->client = this;
    worker_ = std::make_unique<Worker>(lifeline_);
}

HttpClient::~HttpClient() {
    // Completions already queued on the scheduler become no-ops from here on.
    lifeline_->client = nullptr;
    worker_.reset();
    // The callbacks of undelivered requests (and what they capture) go away here, on the main
    // thread, without being called.
    pending_.clear();
    curl_global_cleanup();
}

void HttpClient::send(const HttpRequest& request) {
    const std::uint64_t id = nextId_++;
    Job job;
    job.id = id;
    job.type = request.getRequestType();
    job.url = request.getUrl();
    job.body = request.getRequestData();
    job.headers = request.getHeaders();
    job.connectTimeout = connectTimeout_ > 0 ? connectTimeout_ : 0;
    job.readTimeout = readTimeout_ > 0 ? readTimeout_ : 0;
    job.requestTimeout = requestTimeout_ > 0 ? requestTimeout_ : 0;
    const std::size_t own = request.getMaxResponseSize();
    job.maxResponseSize = own != 0 && own < maxResponseSize_ ? own : maxResponseSize_;
    pending_.emplace(id, request);
    worker_->setScheduler(Director::getInstance().getScheduler());
    worker_->enqueue(std::move(job));
}

void HttpClient::deliver(Outcome& outcome) {
    auto it = pending_.find(outcome.id);
    if (it == pending_.end()) {
        return;
    }
    const HttpRequest request = std::move(it->second);
    pending_.erase(it);
    if (pending_.empty()) {
        // Nothing more will be posted until the next send; do not keep the scheduler alive.
        worker_->setScheduler(nullptr);
    }
    HttpResponse response(&request);
    response.setSucceed(outcome.succeeded);
    response.setResponseCode(outcome.code);
    response.getResponseData() = std::move(outcome.body);
    response.setErrorBuffer(outcome.error);
    if (request.getResponseCallback()) {
        // May send more requests or even destroy the client; nothing of it is used afterwards.
        request.getResponseCallback()(this, &response);
    }
}

}  // namespace engine
