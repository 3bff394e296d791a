#pragma once
// The window's messages, word for word as it shows them. Line breaks inside these texts are
// CR LF.

#include <string>

namespace quorrin::msg {

// Saving.
std::string SavedTo(const std::string& target);
// The question about an existing .TAP target: its window caption and its text.
std::string TapExistsCaption();
std::string TapExistsQuestion();

// The window.
std::string UnsavedDataCloseAnyway();
// A stored switch of a window control that reads as neither true nor false.
std::string CannotConvertToBoolean(const std::string& text);
// The notice on choosing the external tokenizer, naming both tokenizer choices by their captions.
std::string ExternalTokenizerWarning(const std::string& externalCaption,
                                     const std::string& internalCaption);

}  // namespace quorrin::msg
