#include "engine/platform/HttpClient.h"

#include <cstdlib>
#include <utility>

#include "engine/director/Director.h"
#include "engine/platform/HttpWorker.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

HttpClient* gInstance = nullptr;
bool gAtExitRegistered = false;

}  // namespace

// [SECTION] Worker

HttpClient::Worker::Worker(std::shared_ptr<Lifeline> lifeline)
    : mailbox_(std::move(lifeline)), impl_(Impl::create(mailbox_)) {}

HttpClient::Worker::~Worker() {
    mailbox_.close();
    impl_.reset();
    mailbox_.setScheduler(nullptr);
}

void HttpClient::Worker::setScheduler(Scheduler* scheduler) {
    mailbox_.setScheduler(scheduler);
}

void HttpClient::Worker::enqueue(HttpJob job) {
    impl_->enqueue(std::move(job));
}

// Network thread. The posted function runs or is destroyed on the main thread; it holds only
// shared, plain data.
void HttpClient::Worker::Mailbox::post(std::shared_ptr<Outcome> outcome) {
    std::shared_ptr<Lifeline> lifeline = lifeline_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || !scheduler_) {
        return;
    }
    scheduler_->runOnMainThread([lifeline, outcome] {
        if (lifeline->client) {
            lifeline->client->deliver(*outcome);
        }
    });
}

void HttpClient::Worker::Mailbox::setScheduler(Scheduler* scheduler) {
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

void HttpClient::Worker::Mailbox::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

// [SECTION] Client

HttpClient* HttpClient::getInstance() {
    if (!gInstance) {
        gInstance = new HttpClient();
        if (!gAtExitRegistered) {
            gAtExitRegistered = true;
            // A worker still running inside its network library while the process tears that
            // library down would crash; stop it first.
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
}

void HttpClient::send(const HttpRequest& request) {
    const std::uint64_t id = nextId_++;
    HttpJob job;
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
