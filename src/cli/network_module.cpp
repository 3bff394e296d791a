// The network module of quorrin-cli (network_module.h): --tokenizer external through the network
// layer. The only source of quorrin-cli that uses the network; the program itself never links it.

#include "cli/network_module.h"

#include <memory>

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

TExternalTokenizer ExternalTokenizer(const std::string& url, std::ostream& err,
                                     const TListing& editorLines) {
  auto external =
      std::make_shared<TExternal>(url.empty() ? net::TokenizerURL() : url, err, editorLines);
  return [external](const TListing& prepared) {
    return external->Client.Tokenize(prepared, external->Lines, external->UI);
  };
}

}  // namespace

}  // namespace quorrin::cli

// The one symbol the module exports (everything else in it is hidden at link time).
extern "C" __attribute__((visibility("default"))) const quorrin::cli::TNetworkModule*
QuorrinCliNetwork() {
  static const quorrin::cli::TNetworkModule module{quorrin::cli::kNetworkInterface, QUORRIN_VERSION,
                                                   &quorrin::cli::ExternalTokenizer};
  return &module;
}
