/*
 * Builds each user-facing text by joining fixed wording with the caller's values; the self-update
 * and tokenizer texts break lines with CR LF, and the document, descriptions and lines shown from
 * the tokenizer pass through Visible before they are joined in.
 */
#include "net/messages.h"

#include "core/messages.h"

namespace quorrin::msg {

// With latest "2.1", current "2.0" and sizeText "3 MB", the text ends "...running v2.0 from ...)",
// a blank line, then "Download & Install (3 MB)"; no "?" is added here.
std::string UpdateNotice(const std::string& latest, const std::string& releasedOn,
                         const std::string& current, const std::string& runningSince,
                         const std::string& sizeText) {
  std::string text = "New version " + latest + " was released on " + releasedOn + ".\r\n\r\n" +
                     "(You're currently running v" + current + " from " + runningSince + ")" +
                     "\r\n\r\nDownload & Install";
  // An unknown size leaves the last line as plain "Download & Install", with no empty brackets.
  if (!sizeText.empty()) text += " (" + sizeText + ")";
  return text;
}
std::string UpdateDespiteSameVersion(const std::string& current) {
  return "Update Current v" + current + " despite the same version online?";
}
std::string IgnoreThisVersion() {
  return "Ignore this version?";
}
std::string UnableToUpdate() {
  return "Unable to update!";
}
// The limit is written in decimal bytes, so 4194304 reads "larger than 4194304 bytes".
std::string HttpAnswerTooLarge(std::size_t limit) {
  return "The answer is larger than " + std::to_string(limit) + " bytes";
}
std::string HttpPlainRefused(const std::string& url) {
  return "Refused \"" + url + "\": only https addresses are allowed here";
}
std::string HttpRedirectToPlainRefused(const std::string& url) {
  return "Refused the redirect to \"" + url + "\": an https request never goes on over http";
}
std::string HttpSetupFailed(const std::string& reason) {
  return "The request could not be set up: " + reason;
}
std::string BadRequest() {
  return "Bad Request!";
}
std::string TokenizerErrorDocument(const std::string& document) {
  return "Error:\r\n" + Visible(document);
}
std::string UnspecifiedError() {
  return "Unspecified error";
}
std::string TokenizerErrorLine(const std::string& lineNumber) {
  return "Line " + lineNumber + ": ";
}
std::string TryInternalTokenizer(const std::string& description,
                                 const std::string& internalCaption) {
  return Visible(description) + "\r\n\r\nTry the " + internalCaption + " Tokenizer instead...";
}
std::string LocatingOffendingLines() {
  return "Tokenizer failure. Locating offending line(s)...";
}
// Every line is followed by CR LF, so the text always ends in a line break; an empty list yields
// the heading alone.
std::string LinesNotTokenized(const std::vector<std::string>& lines) {
  std::string text = "Some lines couldn't to tokenized:\r\n";
  for (const auto& line : lines) text += Visible(line) + "\r\n";
  return text;
}
// Ends in CR LF like LinesNotTokenized, so it can be appended to that text; with 12 requests and
// "0150", it reads "...after 12 requests; the lines from 0150 on...".
std::string SearchStopped(std::size_t requests, const std::string& firstUnchecked) {
  return "The search stopped after " + std::to_string(requests) + " requests; the lines from " +
         firstUnchecked + " on were not checked.\r\n";
}

}  // namespace quorrin::msg
