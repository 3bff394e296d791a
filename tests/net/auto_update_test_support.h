#pragma once
// Helpers for the self-update tests: environment variables that return to their old values, a
// prompts object that records every question and answers from a list, the update server on
// 127.0.0.1 with its two addresses "/Query.asp" and "/Download.asp", and work done as another
// user.

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/auto_update.h"
#include "net/tls_test_server.h"

namespace quorrin::net::testing {

class TScopedEnv {
 public:
  TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~TScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Answers the questions in order (No once the list is used up) and keeps every text it is shown,
// each prefixed with the kind of box: "YES? ", "NO? " or "ERROR ".
class TRecordingPrompts : public TUpdatePrompts {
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
    if (request.get_param_value("ID") != UpdateGUID) {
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

// The unprivileged user that stands for another user of the machine.
inline constexpr uid_t kOtherUser = 65534;

// Runs `body` in a child process as kOtherUser ("nobody"); its result, or -1 when the child could
// not become that user. Only root can do this: the tests that need it skip otherwise.
inline int RunAsOtherUser(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(255);
    ::umask(0);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Makes the folders of `path` (below an existing folder) as kOtherUser with `mode`; true when
// they are there.
inline bool MakeFoldersAsOtherUser(const std::string& path, mode_t mode) {
  return RunAsOtherUser([&] {
           std::error_code error;
           std::filesystem::create_directories(path, error);
           return !error && ::chmod(path.c_str(), mode) == 0 ? 0 : 1;
         }) == 0;
}

// Sets a file's modification time to a moment in Unix seconds.
inline bool SetModificationTime(const std::string& file, long long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace quorrin::net::testing
