// quorrin-cli built without the network (QUORRIN_WITH_NETWORK=OFF): the external tokenizer
// cannot be reached, and choosing it is refused before anything is written.

#include "cli/commands.h"

namespace quorrin::cli {

namespace {

constexpr const char* kNoNetwork =
    "--tokenizer external: this quorrin-cli was built without the network; use the internal "
    "tokenizer";

}  // namespace

TExternalTokenizer ExternalTokenizer(const std::string&, std::ostream&, const TListing&) {
  throw EUsage(kNoNetwork);
}

}  // namespace quorrin::cli
