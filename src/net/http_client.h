#pragma once
// The project's HTTP client: one synchronous request over libcurl, for the external tokenizer
// (POST over HTTPS) and the update check (GET over HTTP).
//
// Every request speaks HTTP/1.1 and follows redirects, keeping a POST a POST with its body on
// 301, 302 and 303. HTTPS accepts TLS 1.1 and newer and checks the server's certificate against
// the CA file of the request, else the file named by $QUORRIN_CA_FILE, else the system's store.
// Only http:// and https:// addresses are followed.
//
// A request either returns the final answer with a success status (2xx), or throws EHttpError:
// no answer at all (connection refused, dropped, timed out, bad certificate), or an answer with
// an error status (4xx, 5xx), whose message is then its status line ("HTTP/1.1 400 Bad Request").
// The exception carries whatever of the answer had arrived.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"

namespace quorrin::net {

// What a logging callback is shown; the TLS layer's own records are left out.
enum class THttpLogKind {
  Info,       // the library's notes ("Connected to ...")
  HeaderOut,  // request line and headers as sent
  DataOut,    // request body as sent
  HeaderIn,   // status line and headers as received, one line per call
  DataIn,     // answer body as received, in the pieces it arrived in
};

// Called during the request, on the calling thread, with the raw bytes of each piece.
using THttpLog = std::function<void(THttpLogKind kind, std::string_view data)>;

struct THttpRequest {
  std::string Method = "GET";  // "GET" or "POST"
  std::string Url;
  std::vector<std::string> Headers;  // "Name: value"
  std::string Body;                  // sent with POST, byte for byte
  std::string CAFile;                // empty: $QUORRIN_CA_FILE, else the system's store
  std::chrono::milliseconds ConnectTimeout{15000};
  std::chrono::milliseconds Timeout{120000};     // the whole request, redirects included
  std::size_t MaxBodySize = 256u * 1024 * 1024;  // a larger answer is a failure
  THttpLog Log;                                  // optional
};

// The last answer of a request (after redirects).
struct THttpResponse {
  long Status = 0;                       // 0 when no status line arrived
  std::string StatusLine;                // "HTTP/1.1 200 OK", without the line break
  std::vector<std::string> HeaderLines;  // "Name: value", without line breaks, in order
  std::string Body;                      // raw bytes

  // The header lines as one text, one per line (LF-separated), for logs.
  std::string HeaderText() const;
};

class EHttpError : public EFailure {
 public:
  EHttpError(const std::string& message, THttpResponse response)
      : EFailure(message), response_(std::move(response)) {}
  // The answer as far as it arrived; Status 0 when there was none.
  const THttpResponse& Response() const { return response_; }

 private:
  THttpResponse response_;
};

// Performs the request. Throws EHttpError as described above.
THttpResponse HttpRequest(const THttpRequest& request);

// The CA file a request uses when it names none: $QUORRIN_CA_FILE or "".
std::string DefaultCAFile();

}  // namespace quorrin::net
