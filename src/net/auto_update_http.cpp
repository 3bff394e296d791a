#include "net/auto_update_http.h"

#include "net/http_client.h"

namespace quorrin::net {

std::string THttpUpdateClient::Get(const std::string& url) {
  THttpRequest request;
  request.Url = url;
  return HttpRequest(request).Body;
}

}  // namespace quorrin::net
