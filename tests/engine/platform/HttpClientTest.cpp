/*
 * Runs the HTTP client against a local scripted server and checks what its completion callbacks
 * see. A request is built with a callback that copies the response into a shared record; the
 * client fetches the answer in the background, and the callback runs when the harness steps a
 * frame on the test's thread. Tests therefore send first, then step frames until the record is
 * marked as called. The client is a process-wide singleton, so it is destroyed around each test,
 * before the harness goes away. Covered are statuses, frame timing, transport errors, large and
 * binary bodies, headers and shutdown.
 */
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/ScriptServer.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// What one completion callback saw.
struct Seen {
    bool called = false;
    int calls = 0;
    bool succeeded = false;
    // Starts at -1 because 0 is what a transport failure delivers, so a callback that never ran
    // cannot pass for one.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// The callback holds its own reference to the record, so the record outlives the caller if need
// be, and its use count shows whether the callback still exists. The tag is derived from the URL
// so that a test can tell that the response leads back to its own request.
HttpRequest makeRequest(HttpRequest::Type type, const std::string& url,
                        std::shared_ptr<Seen> seen) {
    HttpRequest request;
    request.setRequestType(type);
    request.setUrl(url);
    request.setTag("tag:" + url);
    request.setResponseCallback([seen](HttpClient*, HttpResponse* response) {
        seen->called = true;
        ++seen->calls;
        seen->succeeded = response->isSucceed();
        seen->code = response->getResponseCode();
        seen->body = response->getResponseDataString();
        seen->error = response->getErrorBuffer();
        seen->tag = response->getHttpRequest()->getTag();
        seen->thread = std::this_thread::get_id();
    });
    return request;
}

std::string lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char above 127 may become.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A port on 127.0.0.1 with nothing listening: bound once by us and closed again.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then reads back which one it chose. If
    // either call fails the function returns 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A client left from earlier would keep its timeout and size limit, so it goes before the
        // new harness is built.
        HttpClient::destroyInstance();
        harness_ = std::make_unique<testing::EngineHarness>();
        ASSERT_NE(server_.port(), 0) << "the test server did not start";
        mainThread_ = std::this_thread::get_id();
    }

    void TearDown() override {
        // The client goes first, while the director and scheduler it delivers through are still
        // up.
        HttpClient::destroyInstance();
        harness_.reset();
    }

    // Steps frames until done() holds; false when it does not within a generous bound.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // The condition is checked after a step, so at least one frame always runs. With 2 ms of
        // sleep per frame, 100000 frames take at least 200 seconds, so the 60 second deadline is
        // the bound that normally ends the wait.
        for (int frame = 0; frame < 100000 && Clock::now() < deadline; ++frame) {
            harness_->step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Waits, without stepping, until the worker has queued something for the main thread.
    bool waitForQueuedCompletion() {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            // This counts every function queued on the scheduler, not just HTTP completions, so
            // nothing else may be pending when a test relies on it.
            if (Director::getInstance().getScheduler()->pendingMainThreadFunctions() > 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Sends one request and steps until its callback has run. On a timeout the test is marked
    // failed but the record is still returned, with its initial values.
    std::shared_ptr<Seen> run(const HttpRequest::Type type, const std::string& url,
                              const std::vector<char>& body = {},
                              const std::vector<std::string>& headers = {}) {
        auto seen = std::make_shared<Seen>();
        HttpRequest request = makeRequest(type, url, seen);
        request.setRequestData(body.data(), body.size());
        request.setHeaders(headers);
        HttpClient::getInstance()->send(request);
        EXPECT_TRUE(stepUntil([&] { return seen->called; })) << url;
        return seen;
    }

    // The Python test server; its port comes from the first line it prints.
    testing::ScriptServer server_{std::string(ZORBLIX_SOURCE_DIR) +
                                  "/tests/engine/data/http_test_server.py"};
    std::unique_ptr<testing::EngineHarness> harness_;
    std::thread::id mainThread_;
};

TEST_F(HttpClientTest, StatusesAndBodiesArriveOnTheMainThread) {
    struct Case {
        const char* path;
        bool succeeded;
        long code;
        std::string body;
    };
    // The explicit length keeps the zero byte inside the body: 26 characters of text, the zero,
    // three high bytes and the newline make 31.
    const Case cases[] = {
        {"/ok", true, 200, std::string("hello from the test server\0\xc3\xa9\xff\n", 31)},
        {"/404", false, 404, "not here"},
        {"/500", false, 500, "broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto seen = run(HttpRequest::Type::GET, server_.url(c.path));
        EXPECT_EQ(seen->calls, 1);
        EXPECT_EQ(seen->succeeded, c.succeeded);
        EXPECT_EQ(seen->code, c.code);
        EXPECT_EQ(seen->body, c.body);
        // An error text is expected exactly when the request failed, so 404 and 500 deliver both
        // their body and an error.
        EXPECT_EQ(seen->error.empty(), c.succeeded) << seen->error;
        EXPECT_EQ(seen->tag, "tag:" + server_.url(c.path));
        EXPECT_EQ(seen->thread, mainThread_);
    }
}

TEST_F(HttpClientTest, CompletionWaitsForTheNextFrame) {
    auto first = std::make_shared<Seen>();
    auto second = std::make_shared<Seen>();
    const std::string secondUrl = server_.url("/404");
    HttpRequest request = makeRequest(HttpRequest::Type::GET, server_.url("/ok"), first);
    // The recording callback is kept, as the wrapper set below replaces it in the request.
    const auto record = request.getResponseCallback();
    // The callback sends the next request itself: sending from inside a completion works.
    request.setResponseCallback([record, second, secondUrl](HttpClient* client, HttpResponse* r) {
        record(client, r);
        client->send(makeRequest(HttpRequest::Type::GET, secondUrl, second));
    });
    HttpClient::getInstance()->send(request);

    // Once the answer is known to be queued, an unset flag proves that delivery waits for a step,
    // not that the server was slow.
    ASSERT_TRUE(waitForQueuedCompletion());
    EXPECT_FALSE(first->called) << "delivered before the director stepped";
    harness_->step();
    EXPECT_TRUE(first->called);
    EXPECT_EQ(first->thread, mainThread_);

    ASSERT_TRUE(stepUntil([&] { return second->called; }));
    EXPECT_EQ(second->code, 404);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->getPendingRequestCount(), 0u);
}

TEST_F(HttpClientTest, TransportFailuresAreReportedWithoutStatus) {
    struct Case {
        const char* name;
        std::string url;
        std::size_t maxResponseSize;
        const char* errorMentions;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok";
    // This uses the live server's port, so the failure must come from the protocol and not from a
    // refused connection.
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/ok";
    const Case cases[] = {
        {"stalled server", server_.url("/slow"), HttpClient::kDefaultMaxResponseSize, "time-out"},
        {"refused connection", refused, HttpClient::kDefaultMaxResponseSize, ""},
        {"ftp address", ftp, HttpClient::kDefaultMaxResponseSize, "protocol"},
        {"local file", "file:///etc/passwd", HttpClient::kDefaultMaxResponseSize, "protocol"},
        {"body over the limit", server_.url("/big"), 1u << 20, "larger than"},
    };
    HttpClient* client = HttpClient::getInstance();
    // Lets the stalled case end in a time-out well before stepUntil gives up.
    client->setTimeoutForRead(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case because all share one client. The last limit is 1 MiB, against the 5
        // MiB that /big sends.
        client->setMaxResponseSize(c.maxResponseSize);
        auto seen = run(HttpRequest::Type::GET, c.url);
        EXPECT_FALSE(seen->succeeded);
        EXPECT_EQ(seen->calls, 1);
        EXPECT_FALSE(seen->error.empty());
        // An empty expected text is found in any string, so the refused connection only needs some
        // message.
        EXPECT_NE(lower(seen->error).find(c.errorMentions), std::string::npos) << seen->error;
        // Nothing of a broken-off body reaches the main thread; only the oversized answer got
        // as far as a status.
        EXPECT_TRUE(seen->body.empty()) << seen->body.size() << " bytes";
        if (std::string(c.name) != "body over the limit") {
            EXPECT_EQ(seen->code, 0);
        }
    }
}

TEST_F(HttpClientTest, LargeBodyArrivesIntact) {
    auto seen = run(HttpRequest::Type::GET, server_.url("/big"));
    ASSERT_TRUE(seen->succeeded) << seen->error;
    const std::size_t size = 5u * 1024 * 1024;
    ASSERT_EQ(seen->body.size(), size);
    std::size_t firstWrong = size;
    for (std::size_t i = 0; i < size && firstWrong == size; ++i) {
        // The i / 65536 term shifts the pattern by one for each 64 KiB block: byte 0 is 0 and byte
        // 65536 is 1. A lost or swapped block therefore shows up, which a plain 256-byte cycle
        // would hide.
        if (static_cast<unsigned char>(seen->body[i]) != (i * 31 + i / 65536) % 256) {
            firstWrong = i;
        }
    }
    EXPECT_EQ(firstWrong, size) << "first differing byte";
}

TEST_F(HttpClientTest, PostBodiesAndHeadersReachTheServer) {
    std::vector<char> binary(300000);
    for (std::size_t i = 0; i < binary.size(); ++i) {
        // The first zero is at index 219, where 219 * 7 + 3 = 1536, so a body handled as a C
        // string would be cut there.
        binary[i] = static_cast<char>((i * 7 + 3) % 256);  // zero bytes included
    }
    const std::string form = "app_id=com.example&qv_major=3&text=a%20b";
    const std::vector<std::vector<char>> bodies = {
        {}, std::vector<char>(form.begin(), form.end()), binary};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.size());
        auto seen = run(HttpRequest::Type::POST, server_.url("/echo"), body);
        EXPECT_TRUE(seen->succeeded) << seen->error;
        EXPECT_EQ(seen->body, std::string(body.begin(), body.end()));
    }

    auto header =
        run(HttpRequest::Type::GET, server_.url("/header"), {}, {"X-Zorblix: heart beat"});
    EXPECT_EQ(header->body, "heart beat");
}

TEST_F(HttpClientTest, ShutdownDropsUndeliveredCallbacks) {
    // A request stalled on the server, and one whose answer waits in the main-thread queue.
    auto stalled = std::make_shared<Seen>();
    HttpClient::getInstance()->send(
        makeRequest(HttpRequest::Type::GET, server_.url("/slow"), stalled));
    // Waiting for this line makes sure that the server is already handling the slow request before
    // shutdown is tried.
    ASSERT_EQ(server_.readLine(std::chrono::seconds(30)), "slow-begin");
    auto queued = std::make_shared<Seen>();
    HttpClient::getInstance()->send(
        makeRequest(HttpRequest::Type::GET, server_.url("/ok"), queued));
    ASSERT_TRUE(waitForQueuedCompletion());

    const auto start = Clock::now();
    HttpClient::destroyInstance();
    // Shutdown must abandon the stalled request instead of waiting for its answer.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

    // The callbacks were destroyed on shutdown: only our own references remain.
    EXPECT_EQ(stalled.use_count(), 1);
    EXPECT_EQ(queued.use_count(), 1);
    // Steps on after shutdown, so that a completion still left in the scheduler's queue would run
    // and set its flag.
    for (int frame = 0; frame < 30; ++frame) {
        harness_->step();
    }
    EXPECT_FALSE(stalled->called);
    EXPECT_FALSE(queued->called);
}

}  // namespace
}  // namespace engine
