// The HTTP client against real servers on 127.0.0.1: HTTPS with a certificate made by the test,
// plain HTTP, redirects (and the ones refused), error answers, dropped connections, and the
// limits: time-outs, the low-speed rule and answers over their size.

#include "net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include "net/messages.h"
#include "support/scoped_env.h"
#include "support/tls_test_server.h"

namespace quorrin::net {
namespace {

using ::testing::HasSubstr;
using testutil::TTestServer;
using testutil::TTlsCertificate;

class HttpsClient : public ::testing::Test {
 protected:
  THttpRequest Request(const std::string& path) const {
    THttpRequest request;
    request.Url = server_.Url(path);
    request.CAFile = cert_.CertFile();
    return request;
  }

  // Runs the request and returns the error it must raise.
  static EHttpError Failure(const THttpRequest& request) {
    try {
      HttpRequest(request);
    } catch (const EHttpError& e) {
      return e;
    }
    ADD_FAILURE() << "no error for " << request.Url;
    return EHttpError("", {});
  }

  ~HttpsClient() override { release_ = true; }

  // Holds a handler until the test is over (at most 10 s), as a server that stops sending would.
  void Stall() const {
    for (int i = 0; i < 1000 && !release_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::atomic<bool> release_{false};
  TTlsCertificate cert_;
  TTestServer<httplib::SSLServer> server_{cert_.CertFile().c_str(), cert_.KeyFile().c_str()};
};

TEST_F(HttpsClient, GetReturnsStatusHeadersBodyAndLogsBothDirections) {
  std::string version;
  server_->Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
    version = req.version;
    res.set_header("X-Test", "yes");
    res.set_content(std::string("hi\0there", 8), "application/octet-stream");
  });
  server_.Start();

  std::string sentHeaders, receivedHeaders, receivedData;
  THttpRequest request = Request("/hello");
  request.Log = [&](THttpLogKind kind, std::string_view data) {
    if (kind == THttpLogKind::HeaderOut) sentHeaders += data;
    if (kind == THttpLogKind::HeaderIn) receivedHeaders += data;
    if (kind == THttpLogKind::DataIn) receivedData += data;
  };
  const THttpResponse response = HttpRequest(request);

  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.StatusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(response.HeaderLines, ::testing::Contains("X-Test: yes"));
  EXPECT_EQ(response.Body, std::string("hi\0there", 8));
  EXPECT_EQ(version, "HTTP/1.1");
  EXPECT_THAT(sentHeaders, HasSubstr("GET /hello HTTP/1.1\r\n"));
  EXPECT_THAT(receivedHeaders, HasSubstr("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(receivedData, response.Body);
}

// A POST that is redirected stays a POST with its body and headers, whatever the code.
TEST_F(HttpsClient, RedirectedPostKeepsMethodBodyAndHeaders) {
  int redirect = 0;
  server_->Post("/old", [&](const httplib::Request&, httplib::Response& res) {
    res.status = redirect;
    res.set_header("Location", "/new");
  });
  std::string seen;
  server_->Post("/new", [&](const httplib::Request& req, httplib::Response& res) {
    seen = req.get_header_value("Content-Type") + "|" + req.get_header_value("Accept") + "|" +
           req.body;
    res.set_content("done", "text/plain");
  });
  server_.Start();

  for (const int code : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(code);
    redirect = code;
    seen.clear();
    THttpRequest request = Request("/old");
    request.Method = "POST";
    request.Headers = {"Content-Type: text/plain", "Accept: */*"};
    request.Body = std::string(3000, 'x');  // large enough for curl to think of 100-continue
    const THttpResponse response = HttpRequest(request);
    EXPECT_EQ(response.Body, "done");
    EXPECT_EQ(response.StatusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(seen, "text/plain|*/*|" + request.Body);
  }
}

TEST_F(HttpsClient, ErrorStatusThrowsWithTheStatusLineAndTheAnswer) {
  server_->Post("/txt2bas", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(R"({"error":"x"})", "application/json");
  });
  server_.Start();
  THttpRequest request = Request("/txt2bas");
  request.Method = "POST";
  const EHttpError refused = Failure(request);
  EXPECT_STREQ(refused.what(), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(refused.Response().Status, 400);
  EXPECT_EQ(refused.Response().Body, R"({"error":"x"})");
  EXPECT_THAT(refused.Response().HeaderText(), HasSubstr("Content-Type: application/json"));

  const EHttpError missing = Failure(Request("/nothing-here"));
  EXPECT_STREQ(missing.what(), "HTTP/1.1 404 Not Found");
}

// Failures without a complete answer: each raises, none is taken for success.
TEST_F(HttpsClient, FailuresWithoutAnAnswerThrow) {
  server_->Get("/drop", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("partial", 7);
      return false;  // the server gives up: the connection closes mid-body
    });
  });
  server_->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    res.set_content("late", "text/plain");
  });
  server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'b'), "text/plain");
  });
  server_->Get("/headers", [](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 300; ++i) res.set_header("X-" + std::to_string(i), std::string(1000, 'h'));
  });
  server_.Start();

  const EHttpError dropped = Failure(Request("/drop"));
  EXPECT_EQ(dropped.Response().StatusLine, "HTTP/1.1 200 OK");

  THttpRequest slow = Request("/slow");
  slow.Limits.Timeout = std::chrono::milliseconds(200);
  EXPECT_EQ(Failure(slow).Response().Status, 0);

  THttpRequest big = Request("/big");
  big.Limits.MaxBodySize = 4096;
  EXPECT_EQ(std::string(Failure(big).what()), msg::HttpAnswerTooLarge(4096));
  EXPECT_EQ(std::string(Failure(Request("/headers")).what()), msg::HttpAnswerTooLarge(256 * 1024));

  THttpRequest unreachable;
  unreachable.Url = testutil::UnreachableUrl();
  unreachable.CAFile = cert_.CertFile();
  const EHttpError refused = Failure(unreachable);
  EXPECT_EQ(refused.Response().Status, 0);
  EXPECT_THAT(refused.what(), HasSubstr("127.0.0.1"));
}

// The server's certificate is checked: another certificate as CA file is refused; the file named
// by QUORRIN_CA_FILE is used when the request names none.
TEST_F(HttpsClient, CertificateIsCheckedAgainstTheCAFile) {
  server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  server_.Start();

  TTlsCertificate stranger;
  THttpRequest request = Request("/");
  request.CAFile = stranger.CertFile();
  EXPECT_EQ(Failure(request).Response().Status, 0);

  request.CAFile.clear();
  const testutil::TScopedEnv caFile("QUORRIN_CA_FILE", cert_.CertFile());
  EXPECT_EQ(HttpRequest(request).Body, "ok");
}

// A redirect that would take a request from https to plain http is refused before anything is
// sent there, also when the request only reached https by an earlier redirect; so is a redirect
// that ends without a Location to follow.
TEST_F(HttpsClient, RedirectsThatLeaveHttpsOrLeadNowhereFail) {
  TTestServer<httplib::Server> plain;
  std::atomic<int> plainRequests{0};
  plain->Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++plainRequests;
    res.set_content("leaked", "text/plain");
  });
  plain->Post("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++plainRequests;
    res.set_content("leaked", "text/plain");
  });
  plain->Get("/up", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(server_.Url("/down"), 302);
  });
  const auto down = [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plain.Url("/secret"), 307);
  };
  server_->Get("/down", down);
  server_->Post("/down", down);
  server_->Get("/nowhere", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;  // no Location
  });
  plain.Start();
  server_.Start();

  const std::string refused = msg::HttpRedirectToPlainRefused(plain.Url("/secret"));
  THttpRequest direct = Request("/down");
  EXPECT_EQ(std::string(Failure(direct).what()), refused);
  direct.Method = "POST";
  direct.Body = "the listing";
  EXPECT_EQ(std::string(Failure(direct).what()), refused);
  THttpRequest bounced = Request("/up");
  bounced.Url = plain.Url("/up");  // http -> https -> http
  EXPECT_EQ(std::string(Failure(bounced).what()), refused);
  EXPECT_EQ(plainRequests, 0);

  const EHttpError nowhere = Failure(Request("/nowhere"));
  EXPECT_STREQ(nowhere.what(), "HTTP/1.1 302 Found");
  EXPECT_EQ(nowhere.Response().Status, 302);
}

// Where only https will do, plain http is refused before any connection, loopback excepted.
TEST(HttpClient, HttpsOnlyAddresses) {
  const struct {
    const char* Url;
    bool Allowed;
  } cases[] = {
      {"https://update.velmora.example/Query.asp", true},
      {"HTTPS://update.velmora.example", true},
      {"http://update.velmora.example/Query.asp", false},
      {"http://127.0.0.1:8080/Query.asp", true},
      {"http://127.200.1.1/", true},
      {"http://localhost/", true},
      {"http://[::1]:8080/", true},
      {"http://128.0.0.1/", false},
      {"http://127.0.0.1.evil.example/", false},
      {"http://localhost.evil.example/", false},
      {"ftp://127.0.0.1/", false},
      {"no address", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHttpsOrLoopback(c.Url), c.Allowed) << c.Url;

  THttpRequest request;
  request.Url = "http://update.velmora.example/Query.asp";
  request.HttpsOnly = true;
  try {
    HttpRequest(request);
    ADD_FAILURE() << "plain http was fetched";
  } catch (const EHttpError& e) {
    EXPECT_EQ(std::string(e.what()), msg::HttpPlainRefused(request.Url));
    EXPECT_EQ(e.Response().Status, 0);
  }
}

// The peak of this process's resident memory, in KiB.
long PeakMemoryKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// An answer far over the limit ends at the limit: announced by its length (refused before the
// body) or sent without one (cut off), kept in memory or handed to a sink. The server would
// send 512 MiB; memory grows by no more than a fraction of that.
TEST_F(HttpsClient, AnswerOverItsLimitIsRefusedWithoutBeingHeld) {
  constexpr std::size_t kLimit = 1024 * 1024;
  constexpr std::size_t kServed = 512u * 1024 * 1024;
  const auto provider = [](size_t offset, size_t, httplib::DataSink& sink) {
    static const std::string chunk(64 * 1024, 'x');
    if (offset >= kServed) {
      sink.done();
      return true;
    }
    return sink.write(chunk.data(), chunk.size());
  };
  server_->Get("/announced", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kServed, "application/octet-stream", provider);
  });
  server_->Get("/unannounced", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/octet-stream",
        [&](size_t offset, httplib::DataSink& sink) { return provider(offset, 0, sink); });
  });
  server_.Start();

  const long before = PeakMemoryKiB();
  for (const char* path : {"/announced", "/unannounced"}) {
    for (const bool toSink : {false, true}) {
      SCOPED_TRACE(std::string(path) + (toSink ? " to a sink" : " in memory"));
      std::size_t sunk = 0;
      THttpRequest request = Request(path);
      request.Limits.MaxBodySize = kLimit;
      if (toSink) {
        request.Sink = [&sunk](std::string_view piece) {
          sunk += piece.size();
          return true;
        };
      }
      const EHttpError error = Failure(request);
      EXPECT_EQ(std::string(error.what()), msg::HttpAnswerTooLarge(kLimit));
      EXPECT_LE(error.Response().Body.size(), kLimit);
      EXPECT_LE(sunk, kLimit);
    }
  }
  EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024);
}

// A transfer that stops moving ends by the low-speed rule, without any limit on its whole time.
// (curl measures the speed over the last few seconds, so the part sent before the stall is kept
// small here to keep the test short.)
TEST_F(HttpsClient, StalledTransferEndsByTheLowSpeedRule) {
  server_->Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1024 * 1024, "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0)
                                 return sink.write(std::string(512, 's').data(), 512);
                               Stall();
                               return false;
                             });
  });
  server_.Start();
  THttpRequest request = Request("/stall");
  request.Limits.Timeout = std::chrono::milliseconds(0);
  request.Limits.LowSpeedBytes = 1024;
  request.Limits.LowSpeedTime = std::chrono::seconds(1);
  std::size_t sunk = 0;
  request.Sink = [&sunk](std::string_view piece) {
    sunk += piece.size();
    return true;
  };
  const auto start = std::chrono::steady_clock::now();
  const EHttpError error = Failure(request);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_THAT(error.what(), HasSubstr("too slow"));
  EXPECT_EQ(sunk, 512u);
}

// The result of setting each option is checked: a limit curl does not take ends the request
// before anything is sent, instead of silently not applying.
TEST_F(HttpsClient, AnOptionCurlRefusesEndsTheRequestBeforeItStarts) {
  std::atomic<int> requests{0};
  server_->Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content("ok", "text/plain");
  });
  server_.Start();
  THttpRequest request = Request("/");
  request.Limits.MaxBodySize = std::numeric_limits<std::uint64_t>::max();  // beyond curl's range
  EXPECT_THAT(Failure(request).what(), HasSubstr("The request could not be set up: "));
  EXPECT_EQ(requests, 0);
}

TEST(HttpClient, PlainHttpGetWithQuery) {
  TTestServer<httplib::Server> server;
  server->Get("/Query.asp", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("ID=" + req.get_param_value("ID"), "text/plain");
  });
  server.Start();
  THttpRequest request;
  request.Url = server.Url("/Query.asp?ID=abc");
  EXPECT_EQ(HttpRequest(request).Body, "ID=abc");
}

}  // namespace
}  // namespace quorrin::net
