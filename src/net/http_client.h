#pragma once
// The project's HTTP client: one synchronous request over libcurl, for the external tokenizer
// (POST over HTTPS) and the self-update (GET over HTTPS).
//
// Every request speaks HTTP/1.1 and follows redirects, keeping a POST a POST with its body on
// 301, 302 and 303. HTTPS accepts TLS 1.1 and newer and checks the server's certificate against
// the CA file of the request, else the file named by $QUORRIN_CA_FILE, else the system's store.
// Only http:// and https:// addresses are followed, and a request that has reached an https
// address is never continued over plain http (a redirect there is refused before anything is
// sent). With HttpsOnly, plain http is refused altogether, loopback addresses excepted.
//
// Every request has limits: the connection must be made within ConnectTimeout, the body may not
// exceed MaxBodySize (an announced Content-Length over it is refused before the body comes), the
// header lines of an answer not 256 KiB, and
// the transfer ends when it takes longer than Timeout or, with a low-speed rule, when fewer than
// LowSpeedBytes a second arrive for LowSpeedTime.
//
// A request either returns the final answer with a success status (2xx), or throws EHttpError:
// no answer at all (connection refused, dropped, timed out, bad certificate, refused address or
// redirect, an answer over its limit), or an answer with any other status (a 3xx that could not
// be followed, such as one without Location; 4xx; 5xx), whose message is then its status line
// ("HTTP/1.1 400 Bad Request"). The exception carries whatever of the answer had arrived.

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

// Receives the body of the final answer piece by piece instead of THttpResponse::Body; returns
// false when it cannot take a piece, which ends the request with an error.
using THttpSink = std::function<bool(std::string_view piece)>;

// The limits of a request. The defaults fit a small answer on an ordinary link.
struct THttpLimits {
  std::chrono::milliseconds ConnectTimeout{10000};
  std::chrono::milliseconds Timeout{30000};      // the whole request, redirects included; 0: none
  std::uint64_t MaxBodySize = 4u * 1024 * 1024;  // a larger answer is a failure
  std::uint32_t LowSpeedBytes = 0;               // 0: no low-speed rule
  std::chrono::seconds LowSpeedTime{0};
};

struct THttpRequest {
  std::string Method = "GET";  // "GET" or "POST"
  std::string Url;
  std::vector<std::string> Headers;  // "Name: value"
  std::string Body;                  // sent with POST, byte for byte
  std::string CAFile;                // empty: $QUORRIN_CA_FILE, else the system's store
  THttpLimits Limits;
  bool HttpsOnly = false;  // plain http refused (for the address and every redirect), loopback
                           // addresses excepted
  THttpLog Log;            // optional
  THttpSink Sink;          // optional: the body goes here, not into the response
  // Optional: called now and then while the request waits or transfers (at least about once a
  // second), so that a window can repaint. Must not start another request.
  std::function<void()> Progress;
};

// The last answer of a request (after redirects).
struct THttpResponse {
  long Status = 0;                       // 0 when no status line arrived
  std::string StatusLine;                // "HTTP/1.1 200 OK", without the line break
  std::vector<std::string> HeaderLines;  // "Name: value", without line breaks, in order
  std::string Body;                      // raw bytes (empty when the request had a Sink)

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

// Whether `url` may be fetched: an https address, or an http address of this machine's
// loopback interface ("localhost", 127.0.0.0/8, [::1]), which is how the tests run their servers.
bool IsHttpsOrLoopback(std::string_view url);

}  // namespace quorrin::net
