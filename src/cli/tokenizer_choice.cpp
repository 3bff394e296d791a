#include <memory>

#include "cli/commands.h"
#include "core/errors.h"
#include "net/tokenizer_client.h"

namespace quorrin::cli {

namespace {

// The service's notices as lines on standard error; there is no caret to move.
class TStderrUI : public net::TTokenizerUI {
 public:
  explicit TStderrUI(std::ostream& err) : err_(err) {}
  void ErrorMsg(const std::string& text) override { Print(text); }
  void SetErrMsg(const std::string& text) override {
    if (!text.empty()) Print(text);
  }
  void PutCaret(const net::TCaretPlace&) override {}

 private:
  // CR LF line breaks become LF; one line break at the end.
  void Print(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      lines += text[i];
    }
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    err_ << lines << '\n';
  }

  std::ostream& err_;
};

struct TExternal {
  TExternal(const std::string& url, std::ostream& err, const TListing& lines)
      : Client(url), UI(err), Lines(lines) {}
  net::TTokenizerClient Client;
  TStderrUI UI;
  TListing Lines;
};

}  // namespace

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
  if (choice.Tokenizer != "external") {
    options.Tokenizer = TTokenizer::Internal;
    return;
  }
  auto external = std::make_shared<TExternal>(choice.URL.empty() ? net::TokenizerURL() : choice.URL,
                                              ctx.Err, editorLines);
  options.Tokenizer = TTokenizer::External;
  options.External = [external](const TListing& prepared) {
    TImage image = external->Client.Tokenize(prepared, external->Lines, external->UI);
    // The service failed and said so: nothing more to report.
    if (image.empty() && !prepared.empty()) throw EAbort();
    return image;
  };
}

}  // namespace quorrin::cli
