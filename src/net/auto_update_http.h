#pragma once
// The project's HTTP client (http_client.h) as the update's TUpdateHttp: HTTPS only (loopback
// http excepted, for tests), with limits that fit each of the two answers.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "net/auto_update.h"
#include "net/http_client.h"

namespace quorrin::net {

// A download's byte limit: the size the query announced, never more than `cap`; the cap alone
// when nothing was announced.
std::uint64_t DownloadLimit(std::uint64_t announcedSize, std::uint64_t cap);

class THttpUpdateClient : public TUpdateHttp {
 public:
  // The query's answer is a small document: it comes quickly or not at all.
  THttpLimits QueryLimits{std::chrono::seconds(10), std::chrono::seconds(20), 1024 * 1024};
  // A release may be large and the link slow: no limit on the whole time, but the transfer ends
  // when fewer than 1 KiB a second arrive for 30 seconds. MaxBodySize is the cap of
  // DownloadLimit.
  THttpLimits DownloadLimits{std::chrono::seconds(10), std::chrono::milliseconds(0),
                             512u * 1024 * 1024, 1024, std::chrono::seconds(30)};
  std::string CAFile;              // empty: $QUORRIN_CA_FILE, else the system's store
  std::function<void()> Progress;  // optional, as THttpRequest::Progress

  // Throw EHttpError on failure.
  std::string Get(const std::string& url) override;
  void Download(const std::string& url, const TDownloadSink& sink,
                std::uint64_t announcedSize) override;
};

}  // namespace quorrin::net
