#pragma once
// The network half of quorrin-cli: the external tokenizer client with its HTTP client and
// libcurl, built as a module of its own (quorrin-cli-network.so) that quorrin-cli loads the first
// time a command asks for the network (--tokenizer external). A run that does not loads no
// network library at all, and starts in a fraction of the time.
//
// The module exports one C function, named kNetworkModuleEntry, that returns its table. Module
// and program come from one build and share the C++ library; the table carries the interface
// number and the version of that build, and quorrin-cli uses no module that does not match both.

#include <ostream>
#include <string>

#include "core/encode.h"

namespace quorrin::cli {

inline constexpr int kNetworkInterface = 1;
inline constexpr char kNetworkModuleEntry[] = "QuorrinCliNetwork";

struct TNetworkModule {
  int Interface = kNetworkInterface;
  const char* Version = nullptr;  // the version of the build, "0.1.0"
  // ExternalTokenizer of commands.h.
  TExternalTokenizer (*ExternalTokenizer)(const std::string& url, std::ostream& err,
                                          const TListing& editorLines) = nullptr;
};

using TNetworkModuleEntry = const TNetworkModule* (*)();

}  // namespace quorrin::cli
