/*
 * Turns the client's settings into HttpRequest calls: Get collects the query's answer as text,
 * while Download streams a release to the sink under a limit derived from the announced size.
 */
#include "net/auto_update_http.h"

#include <algorithm>

namespace quorrin::net {

std::uint64_t DownloadLimit(std::uint64_t announcedSize, std::uint64_t cap) {
  // Example: 3 MB announced under a 512 MiB cap gives 3 MB; an announced size of 0 gives the full
  // 512 MiB cap.
  return announcedSize == 0 ? cap : std::min(announcedSize, cap);
}

std::string THttpUpdateClient::Get(const std::string& url) {
  THttpRequest request;
  request.Url = url;
  request.CAFile = CAFile;
  request.Limits = QueryLimits;
  request.HttpsOnly = true;
  request.Progress = Progress;
  return HttpRequest(request).Body;
}

void THttpUpdateClient::Download(const std::string& url, const TDownloadSink& sink,
                                 std::uint64_t announcedSize) {
  THttpRequest request;
  request.Url = url;
  request.CAFile = CAFile;
  request.Limits = DownloadLimits;
  request.Limits.MaxBodySize = DownloadLimit(announcedSize, DownloadLimits.MaxBodySize);
  request.HttpsOnly = true;
  request.Sink = sink;
  request.Progress = Progress;
  HttpRequest(request);
}

}  // namespace quorrin::net
