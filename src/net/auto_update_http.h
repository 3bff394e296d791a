#pragma once
// The project's HTTP client (http_client.h) as the update's TUpdateHttp.

#include "net/auto_update.h"

namespace quorrin::net {

class THttpUpdateClient : public TUpdateHttp {
 public:
  // Plain GET with the client's defaults; throws EHttpError on failure.
  std::string Get(const std::string& url) override;
};

}  // namespace quorrin::net
