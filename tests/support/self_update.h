#pragma once
// The self-update tests' counterparts: a prompts object that records every question and answers
// from a list, the update server on 127.0.0.1 with its two addresses "/Query.asp" and
// "/Download.asp", and the modification time of a file set to a chosen moment.

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net/auto_update.h"
#include "support/tls_test_server.h"

namespace quorrin::testutil {

// Answers the questions in order (No once the list is used up) and keeps every text it is shown,
// each prefixed with the kind of box: "YES? ", "NO? " or "ERROR ".
class TRecordingPrompts : public net::TUpdatePrompts {
 public:
  std::deque<bool> Answers;
  std::vector<std::string> Shown;

  bool ConfirmDefYes(const std::string& text) override { return Answer("YES? " + text); }
  bool ConfirmDefNo(const std::string& text) override { return Answer("NO? " + text); }
  void ErrorMsg(const std::string& text) override { Shown.push_back("ERROR " + text); }

 private:
  bool Answer(const std::string& shown) {
    Shown.push_back(shown);
    if (Answers.empty()) return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

// The update server: the query answer and the download are set by the test; a request for
// another ID than ours is answered 404, as a server that does not know the product would.
class TUpdateServer {
 public:
  TUpdateServer() {
    server_->Get("/Query.asp",
                 [this](const httplib::Request& request, httplib::Response& response) {
                   Serve(request, response, Query, "application/json");
                 });
    server_->Get("/Download.asp",
                 [this](const httplib::Request& request, httplib::Response& response) {
                   Serve(request, response, Download, "application/octet-stream");
                   if (DownloadProvider && response.status == 200) {
                     response.body.clear();
                     DownloadProvider(response);
                   }
                 });
    server_.Start();
  }

  std::string Url() const { return server_.Url(); }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  std::string Query;
  std::string Download;
  // When set, it answers "/Download.asp" in place of Download (a content provider).
  std::function<void(httplib::Response&)> DownloadProvider;
  int Status = 200;

 private:
  void Serve(const httplib::Request& request, httplib::Response& response, const std::string& body,
             const char* type) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request.path + "?ID=" + request.get_param_value("ID"));
    }
    if (request.get_param_value("ID") != net::UpdateGUID) {
      response.status = 404;
      return;
    }
    response.status = Status;
    response.set_content(body, type);
  }

  quorrin::testutil::TTestServer<httplib::Server> server_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Sets a file's modification time to a moment in Unix seconds.
inline bool SetModificationTime(const std::string& file, long long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace quorrin::testutil
