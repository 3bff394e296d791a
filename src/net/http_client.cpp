#include "net/http_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/messages.h"

namespace quorrin::net {

namespace {

constexpr long kMaxRedirects = 10;
constexpr long kFirstErrorStatus = 400;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The state that curl's callbacks fill during one request.
struct TTransfer {
  const THttpRequest& Request;
  THttpResponse Response;
  bool TooLarge = false;
};

std::string WithoutLineBreak(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

// Header lines arrive one per call, for every answer of the request: a redirect's answer is
// replaced by the next one's, so that only the last answer's lines remain.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const std::string line = WithoutLineBreak({data, size * count});
  if (line.rfind("HTTP/", 0) == 0) {
    transfer.Response.StatusLine = line;
    transfer.Response.HeaderLines.clear();
    transfer.Response.Body.clear();
  } else if (!line.empty()) {
    transfer.Response.HeaderLines.push_back(line);
  }
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Response.Body.size() + bytes > transfer.Request.MaxBodySize) {
    transfer.TooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.Response.Body.append(data, bytes);
  return bytes;
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  const auto& log = static_cast<TTransfer*>(user)->Request.Log;
  THttpLogKind kind;
  switch (type) {
    case CURLINFO_TEXT:
      kind = THttpLogKind::Info;
      break;
    case CURLINFO_HEADER_OUT:
      kind = THttpLogKind::HeaderOut;
      break;
    case CURLINFO_DATA_OUT:
      kind = THttpLogKind::DataOut;
      break;
    case CURLINFO_HEADER_IN:
      kind = THttpLogKind::HeaderIn;
      break;
    case CURLINFO_DATA_IN:
      kind = THttpLogKind::DataIn;
      break;
    default:
      return 0;  // the TLS records
  }
  log(kind, {data, size});
  return 0;
}

template <typename T>
void Set(CURL* curl, CURLoption option, T value) {
  curl_easy_setopt(curl, option, value);
}

}  // namespace

std::string THttpResponse::HeaderText() const {
  std::string text;
  for (const auto& line : HeaderLines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::string DefaultCAFile() {
  const char* file = std::getenv("QUORRIN_CA_FILE");
  return file ? file : "";
}

THttpResponse HttpRequest(const THttpRequest& request) {
  InitCurlOnce();
  std::unique_ptr<CURL, TCurlDeleter> handle(curl_easy_init());
  CURL* curl = handle.get();
  TTransfer transfer{request, {}, false};
  char errorText[CURL_ERROR_SIZE] = {};

  Set(curl, CURLOPT_URL, request.Url.c_str());
  Set(curl, CURLOPT_ERRORBUFFER, errorText);
  Set(curl, CURLOPT_NOSIGNAL, 1L);
  Set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  Set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Set(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  Set(curl, CURLOPT_FOLLOWLOCATION, 1L);
  Set(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  Set(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  Set(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_1));
  Set(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.ConnectTimeout.count()));
  Set(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.count()));
  const std::string caFile = request.CAFile.empty() ? DefaultCAFile() : request.CAFile;
  if (!caFile.empty()) Set(curl, CURLOPT_CAINFO, caFile.c_str());

  Set(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  Set(curl, CURLOPT_HEADERDATA, &transfer);
  Set(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  Set(curl, CURLOPT_WRITEDATA, &transfer);
  if (request.Log) {
    Set(curl, CURLOPT_DEBUGFUNCTION, &OnDebug);
    Set(curl, CURLOPT_DEBUGDATA, &transfer);
    Set(curl, CURLOPT_VERBOSE, 1L);
  }

  curl_slist* headers = nullptr;
  for (const auto& header : request.Headers) headers = curl_slist_append(headers, header.c_str());
  // No "Expect: 100-continue" round trip before a larger body.
  headers = curl_slist_append(headers, "Expect:");
  std::unique_ptr<curl_slist, TSlistDeleter> headerList(headers);
  Set(curl, CURLOPT_HTTPHEADER, headers);

  if (request.Method == "POST") {
    Set(curl, CURLOPT_POST, 1L);
    Set(curl, CURLOPT_POSTFIELDS, request.Body.data());
    Set(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  } else if (request.Method != "GET") {
    Set(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
  }

  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  transfer.Response.Status = status;

  if (transfer.TooLarge) {
    throw EHttpError(msg::HttpAnswerTooLarge(request.MaxBodySize), std::move(transfer.Response));
  }
  if (result != CURLE_OK) {
    const std::string reason = errorText[0] ? errorText : curl_easy_strerror(result);
    throw EHttpError(reason, std::move(transfer.Response));
  }
  if (status >= kFirstErrorStatus) {
    const std::string statusLine = transfer.Response.StatusLine;
    throw EHttpError(statusLine, std::move(transfer.Response));
  }
  return std::move(transfer.Response);
}

}  // namespace quorrin::net
