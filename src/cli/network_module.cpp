// --tokenizer external: the web service through the network layer. The only file of quorrin-cli
// that uses the network; a build without it (QUORRIN_WITH_NETWORK=OFF) takes
// external_tokenizer_none.cpp instead.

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

TExternalTokenizer ExternalTokenizer(const std::string& url, std::ostream& err,
                                     const TListing& editorLines) {
  auto external =
      std::make_shared<TExternal>(url.empty() ? net::TokenizerURL() : url, err, editorLines);
  return [external](const TListing& prepared) {
    TImage image = external->Client.Tokenize(prepared, external->Lines, external->UI);
    // The service failed and said so: nothing more to report.
    if (image.empty() && !prepared.empty()) throw EAbort();
    return image;
  };
}

}  // namespace quorrin::cli
