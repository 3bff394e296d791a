/*
 * Builds the window's message texts, with CR LF breaks. The tape question reuses TapExists, and
 * the boolean error passes the text through Visible, both from the core messages.
 */
#include "app/messages.h"

#include "core/messages.h"

namespace quorrin::msg {

std::string SavedTo(const std::string& target) {
  return "Renumbered program saved to\r\n" + target;
}
std::string TapExistsCaption() {
  return "File already exists";
}
std::string TapExistsQuestion() {
  return TapExists() + "\r\nWhat do you want to do?";
}
std::string UnsavedDataCloseAnyway() {
  return "You have unsaved data. Close anyway?";
}
std::string CannotConvertToBoolean(const std::string& text) {
  return "Cannot convert \"" + Visible(text) + "\" to BOOLEAN";
}
std::string ExternalTokenizerWarning(const std::string& externalCaption,
                                     const std::string& internalCaption) {
  // The captions are spliced in as given, so the notice names the radio buttons exactly as they
  // read.
  return "The " + externalCaption +
         " Tokenizer selection will cause the ZX Quorrin Utility to use an external tokenizer, "
         "which may or may not be online anymore. If you get an error when saving the renumbered "
         "file with this option, select the " +
         internalCaption + " Tokenizer instead.";
}

}  // namespace quorrin::msg
