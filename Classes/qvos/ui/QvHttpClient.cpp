/*
 * Sends form fields as one POST through the engine's HTTP client and passes the parsed answer to
 * the caller's callback. The entry object decodes the address, encodes the body and bundles what
 * the completion needs into a record; the second object fills in the engine request and later
 * receives the response. That record travels inside the response callback, so neither singleton
 * keeps a list of posts under way.
 */
#include "qvos/ui/QvHttpClient.h"

#include <memory>
#include <utility>

#include "engine/platform/HttpClient.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_rand.h"
#include "qvos/core/qv_string.h"

namespace {

QvHttpClient* gClient = nullptr;
QvHttpClientImpl* gImpl = nullptr;

std::string formBody(const QvHttpFields& fields) {
    std::string body;
    for (const auto& field : fields) {
        // A pair adds at least "=", so a non-empty body means a pair came before this one. Fields
        // a="1" and b="x y" give a=1&b=x%20y.
        if (!body.empty()) {
            body += '&';
        }
        body += qv_gbkToUrl(field.first);
        body += '=';
        body += qv_gbkToUrl(field.second);
    }
    return body;
}

template <typename T>
void dropSingleton(T*& slot) {
    if (slot != nullptr) {
        // The slot is cleared before the release, so a getInstance() reached during destruction
        // would make a new object instead of returning the dying one.
        T* old = slot;
        slot = nullptr;
        old->release();
    }
}

}  // namespace

// ---- QvHttpClient ----

QvHttpClient::QvHttpClient() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeout);
    client->setTimeoutForRead(kReadTimeout);
}

QvHttpClient* QvHttpClient::getInstance() {
    if (gClient == nullptr) {
        gClient = new QvHttpClient();
    }
    return gClient;
}

void QvHttpClient::destroyInstance() {
    dropSingleton(gClient);
}

void QvHttpClient::doPost(const std::string& tag, const std::string& address,
                          const QvHttpFields& fields, QvHttpCallback callback) {
    QvHttpClientImpl::Post post;
    post.tag = tag;
    post.address = address;
    post.fields = fields;
    post.callback = std::move(callback);
    // The other arguments are built from the parameters, not from `post`, which may already be
    // moved from when they are evaluated.
    QvHttpClientImpl::getInstance()->send(std::move(post), qv_base64DecodeString(address),
                                          formBody(fields));
}

// ---- QvHttpClientImpl ----

QvHttpClientImpl* QvHttpClientImpl::getInstance() {
    if (gImpl == nullptr) {
        gImpl = new QvHttpClientImpl();
    }
    return gImpl;
}

void QvHttpClientImpl::destroyInstance() {
    dropSingleton(gImpl);
}

void QvHttpClientImpl::send(Post post, const std::string& url, const std::string& body) {
    engine::HttpRequest request;
    request.setRequestType(engine::HttpRequest::Type::POST);
    request.setUrl(url);
    request.setRequestData(body.data(), body.size());
    request.setTag(post.tag);
    // The engine stops reading at the answer limit, so a hostile answer costs no more than
    // that much memory.
    request.setMaxResponseSize(QV_HTTP_MAX_ANSWER_BYTES);
    // Must precede the move: the shared record is const, so the time cannot be filled in
    // afterwards.
    post.sentAt = qv_timeNowSec();
    auto shared = std::make_shared<const Post>(std::move(post));
    // The instance is looked up at completion instead of captured, so destroying it while a post
    // is under way leaves no dangling pointer. Copies of the lambda share one record.
    request.setResponseCallback(
        [shared](engine::HttpClient* client, engine::HttpResponse* response) {
            QvHttpClientImpl::getInstance()->onHttpRequestCompleted(client, response, *shared);
        });
    engine::HttpClient::getInstance()->send(request);
}

void QvHttpClientImpl::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                              engine::HttpResponse* response, const Post& post) {
    if (response == nullptr) {
        return;
    }
    bool success = response->isSucceed();
    QvHttpFields answer;
    const std::vector<char>& body = response->getResponseData();
    if (success && body.size() > QV_HTTP_MAX_ANSWER_BYTES) {
        success = false;
        answer.emplace("error", "answer too large: " + std::to_string(body.size()) + " bytes");
    } else if (success) {
        answer = qv_httpParseAnswer(body.data(), body.size());
    } else {
        answer.emplace("error", qv_utf8ToGbk(response->getErrorBuffer()));
    }
    // Subtracted as doubles and only then narrowed, because a large clock reading held in a float
    // could lose its fraction.
    const auto elapsed = static_cast<float>(qv_timeNowSec() - post.sentAt);
    if (post.callback) {
        post.callback(post.tag, post.address, success, response->getResponseCode(), elapsed,
                      post.fields, answer);
    }
}
