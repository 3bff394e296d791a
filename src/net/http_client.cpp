#include "net/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>

#include "net/messages.h"

namespace quorrin::net {

namespace {

constexpr long kMaxRedirects = 10;
constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 299;
constexpr std::string_view kLocation = "location:";
// The header lines of one answer may take this much; a server that sends more is not heard out.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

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
struct TUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The scheme and host of an address as curl reads it; empty texts when it cannot be read.
struct TUrlParts {
  std::string Scheme;
  std::string Host;
};

// `reference` (absolute, or relative as a Location may be) resolved against `base`.
std::string Resolved(const std::string& base, const std::string& reference) {
  std::unique_ptr<CURLU, TUrlDeleter> handle(curl_url());
  char* value = nullptr;
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK ||
      curl_url_get(handle.get(), CURLUPART_URL, &value, 0) != CURLUE_OK || !value) {
    curl_free(value);
    return reference;
  }
  std::string url = value;
  curl_free(value);
  return url;
}

TUrlParts PartsOf(std::string_view url) {
  TUrlParts parts;
  std::unique_ptr<CURLU, TUrlDeleter> handle(curl_url());
  if (!handle ||
      curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return parts;
  for (auto [part, text] :
       {std::pair{CURLUPART_SCHEME, &parts.Scheme}, std::pair{CURLUPART_HOST, &parts.Host}}) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, 0) == CURLUE_OK && value) *text = value;
    curl_free(value);
  }
  std::transform(parts.Scheme.begin(), parts.Scheme.end(), parts.Scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::transform(parts.Host.begin(), parts.Host.end(), parts.Host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return parts;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// The state that curl's callbacks fill during one request.
struct TTransfer {
  TTransfer(const THttpRequest& request, CURL* curl) : Request(request), Curl(curl) {}
  const THttpRequest& Request;
  CURL* Curl;
  THttpResponse Response;
  std::uint64_t Received = 0;   // body bytes of the current answer
  std::size_t HeaderBytes = 0;  // header bytes of the current answer
  std::string Location;         // of the current answer, as sent
  bool TooLarge = false;
  bool ReachedHttps = false;
  std::string Refusal;           // why an address was refused before its request was sent
  std::exception_ptr Exception;  // thrown by a callback of the caller's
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
    transfer.Received = 0;
    transfer.HeaderBytes = 0;
    transfer.Location.clear();
  } else if (!line.empty()) {
    transfer.HeaderBytes += line.size();
    if (transfer.HeaderBytes > kMaxHeaderBytes) {
      transfer.TooLarge = true;
      return 0;  // curl ends the transfer
    }
    transfer.Response.HeaderLines.push_back(line);
    if (line.size() > kLocation.size() &&
        std::equal(kLocation.begin(), kLocation.end(), line.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      transfer.Location = line.substr(kLocation.size());
      while (!transfer.Location.empty() && transfer.Location.front() == ' ') {
        transfer.Location.erase(0, 1);
      }
    }
  }
  return size * count;
}

// curl hands over only the body of the answer it does not follow, so nothing of a redirect's
// body reaches the sink.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Received + bytes > transfer.Request.Limits.MaxBodySize) {
    transfer.TooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.Received += bytes;
  if (!transfer.Request.Sink) {
    transfer.Response.Body.append(data, bytes);
    return bytes;
  }
  try {
    if (transfer.Request.Sink({data, bytes})) return bytes;  // else curl ends with a write error
  } catch (...) {
    transfer.Exception = std::current_exception();
  }
  return 0;
}

// Called for every request of the transfer (the first and each redirect) once its connection
// stands and before anything is sent: the last moment to refuse an address.
int OnBeforeRequest(void* user, char*, char*, int, int) {
  auto& transfer = *static_cast<TTransfer*>(user);
  char* url = nullptr;
  curl_easy_getinfo(transfer.Curl, CURLINFO_EFFECTIVE_URL, &url);
  const std::string address = url ? url : "";
  const TUrlParts parts = PartsOf(address);
  if (parts.Scheme == "https") {
    transfer.ReachedHttps = true;
    return CURL_PREREQFUNC_OK;
  }
  if (transfer.ReachedHttps) {
    transfer.Refusal = msg::HttpRedirectToPlainRefused(address);
  } else if (transfer.Request.HttpsOnly && !IsHttpsOrLoopback(address)) {
    transfer.Refusal = msg::HttpPlainRefused(address);
  } else {
    return CURL_PREREQFUNC_OK;
  }
  return CURL_PREREQFUNC_ABORT;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<TTransfer*>(user);
  try {
    transfer.Request.Progress();
  } catch (...) {
    transfer.Exception = std::current_exception();
    return 1;  // ends the transfer
  }
  return 0;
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
  try {
    log(kind, {data, size});
  } catch (...) {
    // A log that cannot take a line does not end the request.
  }
  return 0;
}

// Sets one option; an option curl does not take (an older library, a bad value) ends the
// request before it starts, since a limit or rule that silently did not apply is worse.
template <typename T>
void Set(CURL* curl, CURLoption option, T value) {
  const CURLcode result = curl_easy_setopt(curl, option, value);
  if (result != CURLE_OK) throw EHttpError(msg::HttpSetupFailed(curl_easy_strerror(result)), {});
}

long Milliseconds(std::chrono::milliseconds duration) {
  return static_cast<long>(duration.count());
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

bool IsHttpsOrLoopback(std::string_view url) {
  const TUrlParts parts = PartsOf(url);
  return parts.Scheme == "https" || (parts.Scheme == "http" && IsLoopbackHost(parts.Host));
}

THttpResponse HttpRequest(const THttpRequest& request) {
  InitCurlOnce();
  if (request.HttpsOnly && !IsHttpsOrLoopback(request.Url)) {
    throw EHttpError(msg::HttpPlainRefused(request.Url), {});
  }
  std::unique_ptr<CURL, TCurlDeleter> handle(curl_easy_init());
  if (!handle) throw EHttpError(msg::HttpSetupFailed("no transfer handle"), {});
  CURL* curl = handle.get();
  TTransfer transfer(request, curl);
  char errorText[CURL_ERROR_SIZE] = {};
  const THttpLimits& limits = request.Limits;

  Set(curl, CURLOPT_URL, request.Url.c_str());
  Set(curl, CURLOPT_ERRORBUFFER, errorText);
  Set(curl, CURLOPT_NOSIGNAL, 1L);
  Set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // From https, curl itself follows no redirect to http: nothing is even connected there.
  const bool startsHttps = PartsOf(request.Url).Scheme == "https";
  Set(curl, CURLOPT_REDIR_PROTOCOLS_STR, startsHttps ? "https" : "http,https");
  Set(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  Set(curl, CURLOPT_FOLLOWLOCATION, 1L);
  Set(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  Set(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  Set(curl, CURLOPT_PREREQFUNCTION, &OnBeforeRequest);
  Set(curl, CURLOPT_PREREQDATA, &transfer);
  Set(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_1));
  Set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  Set(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.ConnectTimeout));
  Set(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.Timeout));
  Set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBodySize));
  if (limits.LowSpeedBytes > 0 && limits.LowSpeedTime.count() > 0) {
    Set(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.LowSpeedBytes));
    Set(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.LowSpeedTime.count()));
  }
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
  if (request.Progress) {
    Set(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Set(curl, CURLOPT_XFERINFODATA, &transfer);
    Set(curl, CURLOPT_NOPROGRESS, 0L);
  }

  std::unique_ptr<curl_slist, TSlistDeleter> headerList;
  const auto addHeader = [&headerList](const std::string& line) {
    curl_slist* list = curl_slist_append(headerList.get(), line.c_str());
    if (!list) throw EHttpError(msg::HttpSetupFailed("out of memory"), {});
    (void)headerList.release();  // the same list, one line longer (or a new one)
    headerList.reset(list);
  };
  for (const auto& header : request.Headers) addHeader(header);
  addHeader("Expect:");  // no "Expect: 100-continue" round trip before a larger body
  Set(curl, CURLOPT_HTTPHEADER, headerList.get());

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

  if (transfer.Exception) std::rethrow_exception(transfer.Exception);
  if (result == CURLE_UNSUPPORTED_PROTOCOL && startsHttps && !transfer.Location.empty()) {
    char* current = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &current);
    const std::string next = Resolved(current ? current : request.Url, transfer.Location);
    if (PartsOf(next).Scheme == "http") transfer.Refusal = msg::HttpRedirectToPlainRefused(next);
  }
  if (!transfer.Refusal.empty()) throw EHttpError(transfer.Refusal, std::move(transfer.Response));
  if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    const std::uint64_t limit =
        transfer.HeaderBytes > kMaxHeaderBytes ? kMaxHeaderBytes : limits.MaxBodySize;
    throw EHttpError(msg::HttpAnswerTooLarge(static_cast<std::size_t>(limit)),
                     std::move(transfer.Response));
  }
  if (result != CURLE_OK) {
    const std::string reason = errorText[0] ? errorText : curl_easy_strerror(result);
    throw EHttpError(reason, std::move(transfer.Response));
  }
  // A redirect that could not be followed (no Location) is no more a success than an error.
  if (status < kFirstSuccessStatus || status > kLastSuccessStatus) {
    const std::string statusLine = transfer.Response.StatusLine;
    throw EHttpError(statusLine, std::move(transfer.Response));
  }
  return std::move(transfer.Response);
}

}  // namespace quorrin::net
