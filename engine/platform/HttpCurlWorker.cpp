#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/HttpWorker.h"

namespace engine {

namespace {

// How long the worker sleeps in one poll while transfers run; new requests and shutdown wake
// it at once, so this only bounds how often curl gets to check its own time-outs.
constexpr int kPollMilliseconds = 100;

// The network thread: runs every queued request concurrently on one curl multi handle and
// leaves each outcome in the mailbox.
class CurlWorker : public HttpClient::Worker::Impl {
public:
    explicit CurlWorker(HttpClient::Worker::Mailbox& mailbox) : mailbox_(mailbox) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }

    // Main thread. Aborts the transfers in flight (the progress callback refuses to go on and
    // the poll is woken) and joins the thread.
    ~CurlWorker() override {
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
        curl_global_cleanup();
    }

    void enqueue(HttpJob job) override {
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
        CurlWorker* worker = nullptr;
        HttpJob job;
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
            std::deque<HttpJob> jobs;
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
            for (HttpJob& job : jobs) {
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

    void start(HttpJob job, std::vector<std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->worker = this;
        transfer->job = std::move(job);
        transfer->easy = multi_ ? curl_easy_init() : nullptr;
        if (!transfer->easy) {
            mailbox_.post(failure(*transfer, "could not start a transfer"));
            return;
        }
        CURL* easy = transfer->easy;
        const HttpJob& j = transfer->job;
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
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWorker::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlWorker::onProgress);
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
            mailbox_.post(failure(*transfer, "could not start a transfer"));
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
                    mailbox_.post(finish(**it, result));
                    active.erase(it);
                    break;
                }
            }
        }
    }

    static std::shared_ptr<HttpClient::Outcome> failure(const Transfer& transfer,
                                                        const std::string& error) {
        auto outcome = std::make_shared<HttpClient::Outcome>();
        outcome->id = transfer.job.id;
        outcome->error = error;
        return outcome;
    }

    static std::shared_ptr<HttpClient::Outcome> finish(Transfer& transfer, CURLcode result) {
        auto outcome = std::make_shared<HttpClient::Outcome>();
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

    HttpClient::Worker::Mailbox& mailbox_;
    CURLM* multi_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;  // guards jobs_ and the moment shutdown_ is raised
    std::condition_variable wake_;
    std::deque<HttpJob> jobs_;
    std::atomic<bool> shutdown_{false};
};

}  // namespace

std::unique_ptr<HttpClient::Worker::Impl> HttpClient::Worker::Impl::create(Mailbox& mailbox) {
    return std::make_unique<CurlWorker>(mailbox);
}

}  // namespace engine
