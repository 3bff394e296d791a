#pragma once
// The window's side of the external tokenizer: the service's notices in error boxes, the search's
// progress note in the error label, a busy cursor while requests are under way, the window
// repainted (user input held back) while it waits, and the caret on the first offending line of
// the editor whose listing was sent (the result the save writes).

#include "net/tokenizer_client.h"

namespace quorrin {

class TMainForm;

class TWindowTokenizerUI : public net::TTokenizerUI {
 public:
  explicit TWindowTokenizerUI(TMainForm& form) : form_(form) {}

  void ErrorMsg(const std::string& text) override;
  void SetErrMsg(const std::string& text) override;
  void PutCaret(const net::TCaretPlace& place) override;
  std::string InternalCaption() const override;
  void Busy(bool on) override;
  void KeepAlive() override;

 private:
  TMainForm& form_;
};

}  // namespace quorrin
