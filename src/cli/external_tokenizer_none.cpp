// quorrin-cli built without the network (QUORRIN_WITH_NETWORK=OFF): the external tokenizer
// cannot be reached, and choosing it is refused before anything is written.

#include "cli/commands.h"
#include "cli/messages.h"

namespace quorrin::cli {

TExternalTokenizer ExternalTokenizer(const std::string&, std::ostream&, const TListing&) {
  throw EUsage(msg::NetworkNotInBuild());
}

}  // namespace quorrin::cli
