#include "net/tokenizer_client.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/file_io.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "net/http_client.h"
#include "net/tokenizer_error_document.h"
#include "velmora/environment_funcs.h"
#include "velmora/ini_files.h"

namespace quorrin::net {

namespace {

constexpr std::string_view kEOL = "<EOL>";
constexpr std::string_view kErrorMarker = R"({"error":")";
constexpr std::string_view kCRLF = "\r\n";
constexpr long kRefused = 400;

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

// A new, empty file with a unique name and the extension LOG; "" when none can be made (the log
// is for diagnosis only, its absence stops nothing).
std::string NewLogFile() {
  std::error_code ignored;
  const std::string folder = DiagnosticLogFolder();
  std::filesystem::create_directories(folder, ignored);
  std::string name = folder + "/XXXXXX.LOG";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return name;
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

}  // namespace

std::string TokenizerURL() {
  if (const char* url = std::getenv("QUORRIN_TOKENIZER_URL"); url && *url) return url;
  return velmora::INI().ReadString("CONFIG", "TokenizerURL", kDefaultTokenizerURL);
}

std::string TokenizerEndpoint(std::string_view serviceURL) {
  while (serviceURL.ends_with('/')) serviceURL.remove_suffix(1);
  return std::string(serviceURL) + "/txt2bas";
}

std::string DiagnosticLogFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/" + velmora::ProgramName();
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

TImage TTokenizerClient::ExternalEncode(std::u16string_view text, bool& badReq) {
  WebLog.clear();
  WebLog2.clear();
  THttpRequest request;
  request.Method = "POST";
  request.Url = endpoint_;
  request.Headers = {"Content-Type: text/plain", "Accept: */*"};
  request.Body = Utf16ToAnsi(text);
  request.CAFile = CAFile;
  request.ConnectTimeout = ConnectTimeout;
  request.Timeout = Timeout;
  request.Log = [this](THttpLogKind kind, std::string_view data) {
    switch (kind) {
      case THttpLogKind::Info:
        HttpSent("Info", data);
        break;
      case THttpLogKind::HeaderOut:
      case THttpLogKind::DataOut:
        HttpSent("Sent", data);
        break;
      case THttpLogKind::HeaderIn:
      case THttpLogKind::DataIn:
        HttpReceived("Recv", data);
        break;
    }
  };
  lastLogFile_ = NewLogFile();
  ErrorJSON.clear();

  try {
    const THttpResponse response = HttpRequest(request);
    if (!lastLogFile_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(lastLogFile_, ignored);
      lastLogFile_.clear();
    }
    if (response.Body.size() <= k3DOSHeaderSize) return {};
    return TImage(response.Body.begin() + k3DOSHeaderSize, response.Body.end());
  } catch (const EHttpError& e) {
    const THttpResponse& answer = e.Response();
    std::string headers;
    for (const auto& line : answer.HeaderLines) {
      if (!headers.empty()) headers += kCRLF;
      headers += line;
    }
    WebLog.push_back({});
    WebLog.push_back("Response:");
    WebLog2.push_back(std::string(TrimBlanks(headers)));
    WebLog2.push_back({});
    WebLog2.push_back(answer.StatusLine);
    WebLog.insert(WebLog.end(), WebLog2.begin(), WebLog2.end());

    if (answer.Status == kRefused) {
      badReq = true;
      ErrorJSON = RefusalDocument(answer.Body, ErrorJSON);
    }
    if (!lastLogFile_.empty()) {
      std::string content;
      for (const auto& line : WebLog) content += line + std::string(kCRLF);
      content += std::string(kCRLF) + "Response:" + std::string(kCRLF) + answer.Body;
      try {
        WriteFileAtomic(lastLogFile_,
                        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
      } catch (const EFailure&) {
        // The log is for diagnosis only; the user hears about the failed request anyway.
      }
    }
    return {};
  }
}

TImage TTokenizerClient::Tokenize(const TListing& prepared, const TListing& editorLines,
                                  TTokenizerUI& ui) {
  BadReq = false;
  if (prepared.empty()) return {};  // no program lines: nothing to ask the service
  TImage image = ExternalEncode(BlockText(prepared, 0, prepared.size()), BadReq);
  if (BadReq) {
    for (const auto& notice : RefusalNotices(ErrorJSON, ui.InternalCaption())) ui.ErrorMsg(notice);
    return {};
  }
  if (!image.empty()) return image;

  TSearchResult search;
  {
    ui.SetErrMsg(msg::LocatingOffendingLines());
    THideErrMsg hide(ui);
    search = LocateOffendingLines(prepared, [this](std::u16string_view text) {
      bool refused = false;
      return ExternalEncode(text, refused);
    });
  }
  if (search.Failed.empty()) return std::move(search.Image);

  std::vector<std::string> failed;
  for (const auto& line : search.Failed) failed.push_back(Utf16ToUtf8(line));
  ui.ErrorMsg(msg::LinesNotTokenized(failed));
  if (const auto place = FindOffendingLine(editorLines, search.Failed.front())) ui.PutCaret(*place);
  return {};
}

TExternalTokenizer TTokenizerClient::Seam(TTokenizerUI& ui, const TListing& editorLines) {
  return [this, &ui, &editorLines](const TListing& prepared) {
    return Tokenize(prepared, editorLines, ui);
  };
}

}  // namespace quorrin::net
