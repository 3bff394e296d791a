/*
 * Registers the tokenizer options and turns the choice into save options.
 */
#include "cli/commands.h"

namespace quorrin::cli {

void AddTokenizerOptions(CLI::App& sub, TTokenizerChoice& choice) {
  sub.add_option("--tokenizer", choice.Tokenizer,
                 "Which tokenizer turns a listing into a program: internal (default) or external, "
                 "the web service")
      ->check(CLI::IsMember({"internal", "external"}));
  sub.add_option("--tokenizer-url", choice.URL,
                 "The external tokenizer service's address (default: $QUORRIN_TOKENIZER_URL, "
                 "else the TokenizerURL setting)");
}

void UseTokenizer(const TTokenizerChoice& choice, const TCliContext& ctx,
                  const TListing& editorLines, TSaveOptions& options) {
  // Any value other than external, including none given, selects the internal tokenizer, and the
  // URL is ignored.
  if (choice.Tokenizer != "external") {
    options.Tokenizer = TTokenizer::Internal;
    return;
  }
  options.Tokenizer = TTokenizer::External;
  // An empty URL is passed through; the network module replaces it with net::TokenizerURL().
  options.External = ExternalTokenizer(choice.URL, ctx.Err, editorLines);
}

}  // namespace quorrin::cli
