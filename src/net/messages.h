#pragma once
// The messages of the network layer, word for word as the user reads them: self-update, the
// HTTP client and the external tokenizer service.

#include <cstddef>
#include <string>
#include <vector>

namespace quorrin::msg {

// Self-update. Line breaks inside these texts are CR LF, as the window shows them.
// The update question without its closing "?"; `sizeText` empty when the size is not known.
std::string UpdateNotice(const std::string& latest, const std::string& releasedOn,
                         const std::string& current, const std::string& runningSince,
                         const std::string& sizeText);
std::string UpdateDespiteSameVersion(const std::string& current);
std::string IgnoreThisVersion();
std::string UnableToUpdate();

// HTTP client.
std::string HttpAnswerTooLarge(std::size_t limit);
std::string HttpPlainRefused(const std::string& url);            // http where https is required
std::string HttpRedirectToPlainRefused(const std::string& url);  // https redirected to http
std::string HttpSetupFailed(const std::string& reason);          // curl refused an option

// External tokenizer service. Line breaks inside these texts are CR LF, as the window shows them.
std::string BadRequest();
std::string TokenizerErrorDocument(const std::string& document);  // not a JSON document
std::string UnspecifiedError();
std::string TokenizerErrorLine(const std::string& lineNumber);  // prefix of a described error
std::string TryInternalTokenizer(const std::string& description,
                                 const std::string& internalCaption);
std::string LocatingOffendingLines();
std::string LinesNotTokenized(const std::vector<std::string>& lines);
// The search for offending lines ended at its bound; `firstUnchecked` is that line's number.
std::string SearchStopped(std::size_t requests, const std::string& firstUnchecked);

}  // namespace quorrin::msg
