/*
 * Runs engine::HttpClient against a local TestHttpServer whose replies are chosen by path in
 * answer(). A request passes through three steps: get() queues it, a worker thread carries out the
 * transfer, and dispatchFinished() runs the callback on the calling thread. Tests therefore call
 * waitIdle() and then dispatchFinished() before they look at a result; fetch() wraps that sequence
 * for the simple cases. The client is a single shared instance, so the fixture drains it and
 * restores its time-out after a test.
 */
#include "engine/HttpClient.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using testsupport::HttpReply;
using testsupport::TestHttpServer;
using namespace std::chrono_literals;

// Copies by iterator range, so zero bytes in the body survive.
std::string text(const HttpResponse& response) { return {response.body.begin(), response.body.end()}; }

class HttpClientTest : public ::testing::Test {
protected:
    // The handler captures this and answer() uses server in turn, so both refer to the same
    // fixture object for as long as requests are served.
    HttpClientTest() : server([this](const std::string& path) { return answer(path); }) {}

    // Requests still under way are finished and delivered here, while server is still alive, so no
    // late callback turns up in the next test. The 10 seconds undo the time-outs that some tests
    // set.
    void TearDown() override {
        client().waitIdle();
        client().dispatchFinished();
        client().setTimeoutSeconds(10);
    }

    static HttpClient& client() { return HttpClient::getInstance(); }

    HttpReply answer(const std::string& path) {
        if (path == "/catalogue.json") return {200, R"({"RATE":30})", {{"Content-Type", "application/json"}}};
        if (path == "/binary") return {200, std::string("\x89PNG\0\x01\xff", 7), {}};
        if (path == "/empty") return {204, "", {}};
        if (path == "/broken") return {500, "oops", {}};
        // The number is how many redirects remain: /hop/3 leads to /hop/2, /hop/1 and /hop/0,
        // where "landed" is served after three redirects.
        if (path.rfind("/hop/", 0) == 0) {
            const int left = std::stoi(path.substr(5));
            if (left == 0) return {200, "landed", {}};
            return {302, "", {{"Location", "/hop/" + std::to_string(left - 1)}}};
        }
        if (path == "/to-file") return {302, "", {{"Location", "file:///etc/hostname"}}};
        // The 20 seconds must stay well above the 1 second time-out set by the test that requests
        // this path.
        if (path == "/slow") {
            server.holdUnlessStopped(20s);
            return {200, "too late", {}};
        }
        if (path == "/stalled") {
            server.holdUnlessStopped(10min);
            return {200, "too late", {}};
        }
        if (path.rfind("/together/", 0) == 0) {
            // Answers only once all workers are inside a request at the same time.
            const bool met = server.meet(static_cast<int>(HttpClient::kWorkerThreads));
            return {200, met ? "together " + path.substr(10) : "alone", {}};
        }
        // One byte over the limit. This reply states its length, so the client can refuse it from
        // the header; /huge-streamed leaves the length out, so the excess shows up just while the
        // body arrives.
        if (path == "/huge-announced") return {200, std::string(HttpClient::kMaxBodyBytes + 1, 'x'), {}};
        if (path == "/huge-streamed") {
            HttpReply reply{200, std::string(HttpClient::kMaxBodyBytes + 1, 'y'), {}};
            reply.sendContentLength = false;
            return reply;
        }
        if (path == "/at-limit") return {200, std::string(HttpClient::kMaxBodyBytes, 'z'), {}};
        return {404, "not here", {}};
    }

    // Starts a GET, waits for the transfer and delivers it; returns the response.
    HttpResponse fetch(const std::string& url) {
        // The callback writes to this local by reference, so it has to be delivered before the
        // function returns. If it is not, the check below fails and an empty response is handed
        // back.
        std::optional<HttpResponse> got;
        client().get(
            url, [&](const HttpResponse& response) { got = response; }, "t");
        client().waitIdle();
        client().dispatchFinished();
        EXPECT_TRUE(got.has_value());
        return got.value_or(HttpResponse{});
    }

    TestHttpServer server;
};

TEST_F(HttpClientTest, OkResponseCarriesStatusBodyAndTag) {
    std::optional<HttpResponse> got;
    client().get(
        server.url("/catalogue.json"), [&](const HttpResponse& r) { got = r; }, "catalogue");
    client().waitIdle();
    client().dispatchFinished();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(text(*got), R"({"RATE":30})");
    EXPECT_EQ(got->tag, "catalogue");
    EXPECT_TRUE(got->error.empty());
}

TEST_F(HttpClientTest, BinaryBodyIsKeptByteForByte) {
    EXPECT_EQ(text(fetch(server.url("/binary"))), std::string("\x89PNG\0\x01\xff", 7));
}

struct StatusCase {
    const char* name;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
    const char* path;
    bool succeeded;
    long status;
    const char* body;
};

class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, SucceededMeansTransferOkAnd2xx) {
    const StatusCase& c = GetParam();
    const HttpResponse response = fetch(server.url(c.path));
    EXPECT_EQ(response.succeeded, c.succeeded);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(text(response), c.body);
    // A 404 or 500 is still a complete transfer: succeeded is false, but the body is kept and
    // error stays empty. An error text is reserved for transfers that failed themselves.
    EXPECT_TRUE(response.error.empty()) << response.error;  // the transfer itself went fine
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         ::testing::Values(StatusCase{"ok", "/catalogue.json", true, 200, R"({"RATE":30})"},
                                           StatusCase{"noContent", "/empty", true, 204, ""},
                                           StatusCase{"notFound", "/missing.png", false, 404, "not here"},
                                           StatusCase{"serverError", "/broken", false, 500, "oops"},
                                           StatusCase{"redirectsFollowed", "/hop/3", true, 200, "landed"},
                                           StatusCase{"redirectsUpToTheLimit", "/hop/5", true, 200, "landed"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
    std::string url;  // "{server}" is replaced by the server's base address
    long status;
};

class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailedTransferReportsAnErrorAndNoBody) {
    std::string url = GetParam().url;
    // The case table is built without a fixture, so the server's address is not known there and is
    // filled in here. The 8 is the length of "{server}"; URLs without the placeholder are used as
    // they stand.
    if (const auto at = url.find("{server}"); at != std::string::npos) url.replace(at, 8, server.url(""));
    const HttpResponse response = fetch(url);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, GetParam().status);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

// The status is that of the last answer received. Six redirects are one more than the five that
// still succeed, so the client stops with 302, and a redirect to a file: address ends the same
// way. Unsupported schemes, the malformed address and the empty one get no answer at all and
// report 0. An oversized body keeps its 200, although the transfer failed and the bytes are
// dropped.
INSTANTIATE_TEST_SUITE_P(Refused, HttpFailureTest,
                         ::testing::Values(FailureCase{"tooManyRedirects", "{server}/hop/6", 302},
                                           FailureCase{"redirectToFile", "{server}/to-file", 302},
                                           FailureCase{"fileScheme", "file:///etc/hostname", 0},
                                           FailureCase{"otherScheme", "ftp://127.0.0.1/x", 0},
                                           FailureCase{"malformed", "http://[::1", 0}, FailureCase{"emptyUrl", "", 0},
                                           FailureCase{"announcedTooLarge", "{server}/huge-announced", 200},
                                           FailureCase{"streamedTooLarge", "{server}/huge-streamed", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, BodyAtTheLimitIsAccepted) {
    const HttpResponse response = fetch(server.url("/at-limit"));
    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.body.size(), HttpClient::kMaxBodyBytes);
}

TEST_F(HttpClientTest, ARequestsOwnLimitRefusesLargerBodiesAnnouncedOrStreamed) {
    const auto fetchLimited = [&](const std::string& path, std::size_t limit) {
        std::optional<HttpResponse> got;
        client().get(server.url(path), limit, [&](const HttpResponse& r) { got = r; });
        client().waitIdle();
        client().dispatchFinished();
        return got.value_or(HttpResponse{});
    };
    // 11 bytes: at the limit, one byte over it announced, and streamed without a length.
    EXPECT_TRUE(fetchLimited("/catalogue.json", 11).succeeded);
    // The body is 11 bytes long, so a limit of 10 is the closest one that refuses it; the limit
    // itself is inclusive.
    const HttpResponse announced = fetchLimited("/catalogue.json", 10);
    EXPECT_FALSE(announced.succeeded);
    EXPECT_TRUE(announced.body.empty());
    EXPECT_NE(announced.error.find("larger than 10 bytes"), std::string::npos) << announced.error;
    const HttpResponse streamed = fetchLimited("/huge-streamed", 1024);
    EXPECT_FALSE(streamed.succeeded);
    EXPECT_TRUE(streamed.body.empty());
    // A limit above the client's own is held at the client's.
    EXPECT_FALSE(fetchLimited("/huge-announced", HttpClient::kMaxBodyBytes * 4).succeeded);
}

TEST_F(HttpClientTest, ConnectionRefusedGivesStatusZeroAndAnError) {
    const HttpResponse response =
        fetch("http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/catalogue.json");
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, SlowServerRunsIntoTheTimeout) {
    client().setTimeoutSeconds(1);
    const HttpResponse response = fetch(server.url("/slow"));
    EXPECT_FALSE(response.succeeded);
    // Leaving out the first letter lets the check match both "Timed out" and "timed out".
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, DeliveredOnlyByDispatchOnTheCallingThread) {
    const auto mainThread = std::this_thread::get_id();
    bool dispatching = false;
    int calls = 0;
    client().get(server.url("/catalogue.json"), [&](const HttpResponse& response) {
        ++calls;
        EXPECT_TRUE(dispatching);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(response.succeeded);
    });
    // A request counts as pending from get() until its callback has been delivered, so the count
    // is still 1 after the transfer has finished.
    EXPECT_EQ(client().pendingCount(), 1u);
    client().waitIdle();  // finished on the worker, not yet delivered
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client().pendingCount(), 1u);

    dispatching = true;
    client().dispatchFinished();
    dispatching = false;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client().pendingCount(), 0u);

    client().dispatchFinished();  // delivered once only
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, RequestStartedByACallbackIsDeliveredLater) {
    std::vector<std::string> delivered;
    client().get(server.url("/hop/0"), [&](const HttpResponse& first) {
        delivered.push_back(text(first));
        // A callback may call get() while dispatchFinished() is running. The new request waits for
        // a later dispatch, which is why one is still pending after the first round.
        client().get(server.url("/binary"), [&](const HttpResponse&) { delivered.push_back("second"); });
    });
    client().waitIdle();
    client().dispatchFinished();
    EXPECT_EQ(delivered, std::vector<std::string>{"landed"});
    EXPECT_EQ(client().pendingCount(), 1u);

    client().waitIdle();
    client().dispatchFinished();
    EXPECT_EQ(delivered, (std::vector<std::string>{"landed", "second"}));
}

TEST_F(HttpClientTest, RequestsRunInParallel) {
    // Each answer waits for the others of its round however slowly the workers
    // get going; a client that sent them one by one would have each run into
    // this time-out instead.
    client().setTimeoutSeconds(120);
    // A whole multiple of the worker count, so the requests form two full rounds; an incomplete
    // last round would wait for partners that do not come.
    constexpr int kRequests = static_cast<int>(HttpClient::kWorkerThreads) * 2;
    // Needs no lock, since the callbacks that fill it run on this thread during
    // dispatchFinished(). Keying by tag shows whether an answer ended up with the wrong request.
    std::map<std::string, std::string> bodies;
    for (int i = 0; i < kRequests; ++i) {
        const std::string id = std::to_string(i);
        client().get(
            server.url("/together/" + id),
            [&bodies](const HttpResponse& response) { bodies[response.tag] = text(response); }, id);
    }
    client().waitIdle();
    client().dispatchFinished();

    ASSERT_EQ(bodies.size(), static_cast<std::size_t>(kRequests));
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(bodies[std::to_string(i)], "together " + std::to_string(i));
    }
    EXPECT_EQ(server.requestsServed(), kRequests);
}

TEST_F(HttpClientTest, ShutdownAbortsATransferInProgress) {
    // In this style the child process starts the test program afresh and runs just this test, so
    // it has its own server and worker threads; a plain fork would carry over the calling thread
    // alone. std::exit destroys static objects but not the fixture, so the server is still holding
    // the request at that point. The wait for the request to arrive ends after about 60 seconds,
    // and exit code 3 means it did not arrive exactly once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts a request the server never answers, then leaves the process:
    // the client's destructor must stop the transfer and join its workers. If it
    // waited for the server instead, the child would hang and the test time out.
    EXPECT_EXIT(
        {
            client().setTimeoutSeconds(600);
            client().get(server.url("/stalled"), nullptr);
            for (int i = 0; i < 6000 && server.requestsReceived() == 0; ++i) std::this_thread::sleep_for(10ms);
            std::exit(server.requestsReceived() == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HttpClientTest, NullCallbackIsDeliveredQuietly) {
    // A request without a callback still stays pending until it is dispatched, so the count must
    // drop to 0 here as for any other.
    client().get(server.url("/catalogue.json"), nullptr);
    client().waitIdle();
    client().dispatchFinished();
    EXPECT_EQ(client().pendingCount(), 0u);
}

}  // namespace
