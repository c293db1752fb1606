#pragma once
// The framework's HTTP client: posts form fields to an address and hands the answer back as
// fields, on the main thread. QvHttpClient is the entry point and owns the engine client's
// time-outs; QvHttpClientImpl talks to the engine client and parses what comes back.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "qvos/core/qv_http_answer.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Completion of one post, on the main thread: the tag and the address exactly as passed to
// doPost, success, the HTTP status (0 when none arrived), the seconds since the post, the
// request fields and the answer fields (one pair "error" = the reason when it failed).
using QvHttpCallback =
    std::function<void(const std::string& tag, const std::string& address, bool success, long code,
                       float elapsed, const QvHttpFields& request, const QvHttpFields& response)>;

class QvHttpClient : public engine::Ref {
public:
    static constexpr int kConnectTimeout = 30;  // seconds
    static constexpr int kReadTimeout = 60;     // seconds

    // Created on first use, which sets the engine client's connect and read time-outs. The
    // engine's deadline on a whole request (HttpClient::setTimeoutForRequest) stays as it is
    // and encloses both.
    static QvHttpClient* getInstance();
    // Drops the instance; the next getInstance() sets the time-outs again. Tests only.
    static void destroyInstance();

    // Posts the fields (GBK) as a form body, "key=value" pairs in ascending byte order of the
    // keys joined by "&", both percent-encoded as UTF-8, to the address given in the
    // framework's scrambled text form. Returns at once; the callback runs exactly once unless
    // the engine client is shut down first.
    void doPost(const std::string& tag, const std::string& address, const QvHttpFields& fields,
                QvHttpCallback callback);

private:
    QvHttpClient();
};

class QvHttpClientImpl : public engine::Ref {
public:
    // What one post needs to report its completion.
    struct Post {
        std::string tag;
        std::string address;  // as passed to doPost (scrambled)
        QvHttpFields fields;
        QvHttpCallback callback;
        double sentAt = 0;  // qv_timeNowSec() when sent
    };

    // Created on the first post.
    static QvHttpClientImpl* getInstance();
    static void destroyInstance();

    void send(Post post, const std::string& url, const std::string& body);

    // The engine's completion: parses the answer and calls the post's callback. A missing
    // response calls nothing; an answer above QV_HTTP_MAX_ANSWER_BYTES counts as a failure
    // (the engine request carries that limit, so it already fails there).
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response,
                                const Post& post);

private:
    QvHttpClientImpl() = default;
};
