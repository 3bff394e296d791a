#include "net/tokenizer_client.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/errors.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "net/messages.h"
#include "net/private_folder.h"
#include "net/tokenizer_error_document.h"
#include "velmora/environment_funcs.h"
#include "velmora/ini_files.h"

namespace quorrin::net {

namespace {

constexpr std::string_view kEOL = "<EOL>";
constexpr std::string_view kErrorMarker = R"({"error":")";
constexpr std::string_view kCRLF = "\r\n";
constexpr long kRefused = 400;
// What one failed request may add to memory and to the log: the data logged in each direction,
// and the raw answer. A log file ends at kMaxLogFile bytes.
constexpr std::size_t kMaxLoggedData = 64 * 1024;
constexpr std::size_t kMaxLoggedAnswer = 64 * 1024;
constexpr std::size_t kMaxLogFile = 1024 * 1024;
constexpr std::string_view kLeftOut = "[further data left out]";
constexpr std::string_view kLogFull = "\r\n[the log is full; later requests are left out]\r\n";

// The logging component's form of data: every line break (CR LF, LF or CR) becomes "<EOL>".
std::string MarkLineBreaks(std::string_view data) {
  std::string marked;
  marked.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r') {
      if (i + 1 < data.size() && data[i + 1] == '\n') ++i;
      marked += kEOL;
    } else if (data[i] == '\n') {
      marked += kEOL;
    } else {
      marked += data[i];
    }
  }
  return marked;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// A new, empty file with a unique name and the extension LOG, readable by this user alone; ""
// when none can be made (the log is for diagnosis only, its absence stops nothing).
std::string NewLogFile() {
  const std::string folder = PrivateFolder(velmora::ProgramName(), true);
  if (folder.empty()) return {};
  std::string name = folder + "XXXXXX.LOG";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return name;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The error document of a refused answer: from '{"error":"' to the end of the body, so that a
// document that arrived in several pieces is whole; a body that is a JSON object without that
// text (no "error" member, or spaces inside) is the document too.
std::string RefusalDocument(const std::string& body, const std::string& captured) {
  if (const std::size_t at = body.find(kErrorMarker); at != std::string::npos)
    return body.substr(at);
  if (TrimBlanks(body).starts_with('{')) return body;
  return captured;
}

// Hides the error label however the search ends.
class THideErrMsg {
 public:
  explicit THideErrMsg(TTokenizerUI& ui) : ui_(ui) {}
  ~THideErrMsg() { ui_.SetErrMsg({}); }
  THideErrMsg(const THideErrMsg&) = delete;
  THideErrMsg& operator=(const THideErrMsg&) = delete;

 private:
  TTokenizerUI& ui_;
};

// The busy cursor while requests are under way.
class TBusy {
 public:
  explicit TBusy(TTokenizerUI& ui) : ui_(ui) { ui_.Busy(true); }
  ~TBusy() { ui_.Busy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TTokenizerUI& ui_;
};

// The number of a prepared line ("0150" of "0150 PRINT 1"): its first word.
std::string LineNumberOf(const std::u16string& line) {
  return Utf16ToUtf8(line.substr(0, line.find(u' ')));
}

}  // namespace

// One Tokenize: its user interface is reachable from the requests, and its failed requests share
// one new log.
class TTokenizeScope {
 public:
  TTokenizeScope(TTokenizerClient& client, TTokenizerUI& ui) : client_(client) {
    client_.ui_ = &ui;
    client_.lastLogFile_.clear();
    client_.logSize_ = 0;
  }
  ~TTokenizeScope() {
    client_.ui_ = nullptr;
    client_.deadline_.reset();
  }
  TTokenizeScope(const TTokenizeScope&) = delete;
  TTokenizeScope& operator=(const TTokenizeScope&) = delete;

 private:
  TTokenizerClient& client_;
};

std::string TokenizerURL() {
  if (const char* url = std::getenv("QUORRIN_TOKENIZER_URL"); url && *url) return url;
  return velmora::INI().ReadString("CONFIG", "TokenizerURL", kDefaultTokenizerURL);
}

std::string TokenizerEndpoint(std::string_view serviceURL) {
  while (serviceURL.ends_with('/')) serviceURL.remove_suffix(1);
  return std::string(serviceURL) + "/txt2bas";
}

std::string DiagnosticLogFolder() {
  std::string folder = PrivateFolder(velmora::ProgramName(), false);
  if (!folder.empty()) folder.pop_back();
  return folder;
}

TTokenizerClient::TTokenizerClient(std::string serviceURL)
    : endpoint_(TokenizerEndpoint(serviceURL)) {}

void TTokenizerClient::HttpLOG(std::vector<std::string>& list, std::string_view label,
                               std::string_view data) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = data.find(kEOL, start);
    list.push_back(
        std::string(label) + " " +
        std::string(data.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    start = end + kEOL.size();
  }
}

void TTokenizerClient::HttpSent(std::string_view label, std::string_view data) {
  HttpLOG(WebLog, label, MarkLineBreaks(data));
}

void TTokenizerClient::HttpReceived(std::string_view label, std::string_view data) {
  // Captured before the line breaks are marked, so that a document laid out over several lines
  // stays JSON.
  if (const std::size_t at = data.find(kErrorMarker); at != std::string_view::npos) {
    ErrorJSON = std::string(data.substr(at));
  }
  HttpLOG(WebLog2, label, MarkLineBreaks(data));
}

void TTokenizerClient::AppendLog(const std::string& text) {
  if (logSize_ >= kMaxLogFile) return;
  if (lastLogFile_.empty()) lastLogFile_ = NewLogFile();
  if (lastLogFile_.empty()) return;
  const int fd = ::open(lastLogFile_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::string_view part = text;
  if (logSize_ + part.size() > kMaxLogFile) part = part.substr(0, kMaxLogFile - logSize_);
  if (WriteAll(fd, part) && part.size() < text.size()) WriteAll(fd, kLogFull);
  ::close(fd);
  logSize_ += part.size();
  if (part.size() < text.size()) logSize_ = kMaxLogFile;
}

THttpRequest TTokenizerClient::Request(std::u16string_view text) const {
  THttpRequest request;
  request.Method = "POST";
  request.Url = endpoint_;
  request.Headers = {"Content-Type: text/plain", "Accept: */*"};
  request.Body = Utf16ToAnsi(text);
  request.CAFile = CAFile;
  request.Limits = Limits;
  if (deadline_) {
    // A request of the search ends with the search's time: at least 1 ms, as 0 means no limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *deadline_ - std::chrono::steady_clock::now());
    const auto whole = Limits.Timeout.count() > 0 ? Limits.Timeout : left;
    request.Limits.Timeout = std::max(std::min(whole, left), std::chrono::milliseconds(1));
  }
  if (ui_) request.Progress = [ui = ui_] { ui->KeepAlive(); };
  return request;
}

THttpLog TTokenizerClient::TransferLog() {
  // Each direction is logged up to kMaxLoggedData bytes, so that a huge answer is not kept twice.
  return [this, sent = std::size_t{0}, received = std::size_t{0}](THttpLogKind kind,
                                                                  std::string_view data) mutable {
    const auto within = [](std::size_t& logged, std::string_view part) {
      if (logged > kMaxLoggedData) return false;
      logged += part.size();
      return true;
    };
    switch (kind) {
      case THttpLogKind::Info:
        HttpSent("Info", data);
        break;
      case THttpLogKind::HeaderOut:
      case THttpLogKind::DataOut:
        if (within(sent, data)) HttpSent("Sent", sent > kMaxLoggedData ? kLeftOut : data);
        break;
      case THttpLogKind::HeaderIn:
      case THttpLogKind::DataIn:
        if (within(received, data))
          HttpReceived("Recv", received > kMaxLoggedData ? kLeftOut : data);
        break;
    }
  };
}

void TTokenizerClient::NoteFailure(const EHttpError& error, bool& badReq) {
  const THttpResponse& answer = error.Response();
  std::string headers;
  for (const auto& line : answer.HeaderLines) {
    if (!headers.empty()) headers += kCRLF;
    headers += line;
  }
  WebLog.push_back({});
  WebLog.push_back("Response:");
  WebLog2.push_back(std::string(TrimBlanks(headers)));
  WebLog2.push_back({});
  WebLog2.push_back(answer.StatusLine.empty() ? std::string(error.what()) : answer.StatusLine);
  WebLog.insert(WebLog.end(), WebLog2.begin(), WebLog2.end());

  if (answer.Status == kRefused) {
    badReq = true;
    ErrorJSON = RefusalDocument(answer.Body, ErrorJSON);
  }
}

void TTokenizerClient::WriteFailureLog(const std::string& answerBody) {
  std::string content;
  for (const auto& line : WebLog) content += line + std::string(kCRLF);
  content += std::string(kCRLF) + "Response:" + std::string(kCRLF);
  content.append(answerBody, 0, std::min(answerBody.size(), kMaxLoggedAnswer));
  content += std::string(kCRLF) + std::string(kCRLF);
  AppendLog(content);
}

TImage TTokenizerClient::ExternalEncode(std::u16string_view text, bool& badReq) {
  WebLog.clear();
  WebLog2.clear();
  if (ui_) ui_->KeepAlive();
  THttpRequest request = Request(text);
  request.Log = TransferLog();
  ErrorJSON.clear();

  try {
    const THttpResponse response = HttpRequest(request);
    if (response.Body.size() <= k3DOSHeaderSize) return {};
    return TImage(response.Body.begin() + k3DOSHeaderSize, response.Body.end());
  } catch (const EHttpError& e) {
    NoteFailure(e, badReq);
    WriteFailureLog(e.Response().Body);
    return {};
  }
}

TImage TTokenizerClient::Tokenize(const TListing& prepared, const TListing& editorLines,
                                  TTokenizerUI& ui) {
  BadReq = false;
  if (prepared.empty()) return {};  // no program lines: nothing to ask the service
  TTokenizeScope scope(*this, ui);
  TImage image;
  {
    TBusy busy(ui);
    image = ExternalEncode(BlockText(prepared, 0, prepared.size()), BadReq);
  }
  if (BadReq) {
    for (const auto& notice : RefusalNotices(ErrorJSON, ui.InternalCaption())) ui.ErrorMsg(notice);
    throw EAbort();
  }
  if (!image.empty()) return image;

  TSearchResult search;
  {
    TBusy busy(ui);  // already on while the note first paints
    ui.SetErrMsg(msg::LocatingOffendingLines());
    THideErrMsg hide(ui);
    deadline_ = std::chrono::steady_clock::now() + SearchLimits.Time;
    search = LocateOffendingLines(
        prepared,
        [this](std::u16string_view text) {
          bool refused = false;
          return ExternalEncode(text, refused);
        },
        SearchLimits);
    deadline_.reset();
  }
  if (search.Failed.empty() && !search.StoppedAt) return std::move(search.Image);

  std::string notice;
  if (!search.Failed.empty()) {
    std::vector<std::string> failed;
    for (const auto& line : search.Failed) failed.push_back(Utf16ToUtf8(line));
    notice = msg::LinesNotTokenized(failed);
  }
  if (search.StoppedAt) {
    notice += msg::SearchStopped(search.Requests, LineNumberOf(prepared[*search.StoppedAt]));
  }
  ui.ErrorMsg(notice);
  if (!search.Failed.empty()) {
    if (const auto place = FindOffendingLine(editorLines, search.Failed.front())) {
      ui.PutCaret(*place);
    }
  }
  throw EAbort();
}

TExternalTokenizer TTokenizerClient::Seam(TTokenizerUI& ui, const TListing& editorLines) {
  return [this, &ui, &editorLines](const TListing& prepared) {
    return Tokenize(prepared, editorLines, ui);
  };
}

}  // namespace quorrin::net
