// The HTTP client against real servers on 127.0.0.1: HTTPS with a certificate made by the test,
// plain HTTP, redirects, error answers, dropped connections and timeouts.

#include "net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "core/messages.h"
#include "net/tls_test_server.h"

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
  server_.Start();

  const EHttpError dropped = Failure(Request("/drop"));
  EXPECT_EQ(dropped.Response().StatusLine, "HTTP/1.1 200 OK");

  THttpRequest slow = Request("/slow");
  slow.Timeout = std::chrono::milliseconds(200);
  EXPECT_EQ(Failure(slow).Response().Status, 0);

  THttpRequest big = Request("/big");
  big.MaxBodySize = 4096;
  EXPECT_EQ(std::string(Failure(big).what()), msg::HttpAnswerTooLarge(4096));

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
  ::setenv("QUORRIN_CA_FILE", cert_.CertFile().c_str(), 1);
  EXPECT_EQ(HttpRequest(request).Body, "ok");
  ::unsetenv("QUORRIN_CA_FILE");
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
