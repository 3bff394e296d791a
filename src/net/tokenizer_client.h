#pragma once
// The client of the external tokenizer service: an outside web service that takes a BASIC
// listing as text and answers with the tokenized program as a +3DOS file.
//
//   POST <service>/txt2bas  HTTP/1.1, Content-Type: text/plain, Accept: */*
//   body: the prepared listing in ISO-8859-1, each line followed by CR LF (a single line of the
//         search for offending lines goes alone, without a line break)
//   2xx:  a +3DOS file; every byte after its 128-byte header is the program image
//   400:  refused, perhaps with a JSON error document (tokenizer_error_document.h)
//   else: no answer or an error status: the listing is searched for the lines the service
//         cannot take (tokenizer_search.h)
//
// Every request has limits (connect time, whole time, a few MiB of answer); the search for
// offending lines has its own bounds (tokenizer_search.h). All failed requests of one Tokenize
// share one diagnostic log file of bounded size in the program's private folder.
//
// GUI-free: what the user sees goes through TTokenizerUI, which the window implements with its
// error box, error label and "Post-Renumber" editor, and quorrin-cli with standard error.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/encode.h"
#include "core/program_image.h"
#include "net/http_client.h"
#include "net/tokenizer_search.h"

namespace quorrin::net {

class TTokenizerUI {
 public:
  virtual ~TTokenizerUI() = default;
  // A notice with the single button Abort. UTF-8 with CR LF line breaks.
  virtual void ErrorMsg(const std::string& text) = 0;
  // Shows the text in the error label (the window repaints and beeps); "" hides the label.
  virtual void SetErrMsg(const std::string& text) = 0;
  // Brings the "Post-Renumber" editor to the front, puts the caret there and focuses it.
  virtual void PutCaret(const TCaretPlace& place) = 0;
  // The caption of the choice of the internal tokenizer, named in the advice after a refusal.
  virtual std::string InternalCaption() const { return "Internal"; }
  // Requests are under way (true) or over (false): the window shows a busy cursor. Never on
  // while a notice is shown.
  virtual void Busy(bool) {}
  // Called between requests and, about once a second or more often, while one waits: the window
  // repaints and handles its events (user input excepted).
  virtual void KeepAlive() {}
};

// The service used when neither the environment nor the settings name one.
inline constexpr std::string_view kDefaultTokenizerURL = "https://127.0.0.1:8443";

// The service's address: $QUORRIN_TOKENIZER_URL, else "TokenizerURL" in section "CONFIG" of the
// settings store, else kDefaultTokenizerURL.
std::string TokenizerURL();

// The address of the request: the service's address without trailing "/" + "/txt2bas".
std::string TokenizerEndpoint(std::string_view serviceURL);

// The folder where failed requests leave their diagnostic log: the private folder
// ProgramName() (private_folder.h), without a trailing "/"; "" when there is none, and then no
// log is written. Not created here.
std::string DiagnosticLogFolder();

// One client per window (or command): the logs and the refusal state of the last request stay
// until the next request, for the window and for the diagnostic log.
class TTokenizerClient {
 public:
  explicit TTokenizerClient(std::string serviceURL = TokenizerURL());

  // The whole conversion of prepared lines (ENCODE's external step): one request with the whole
  // listing; a refusal is explained with its notices; a failure without an answer starts the
  // search for offending lines, and the caret goes to the first of them in `editorLines` (the
  // "Post-Renumber" lines). Returns the image; an empty image only for a listing without lines.
  // A failure ends with EAbort once the user has been told, or with EFailure for an "errors" item
  // of a refusal that is not text.
  TImage Tokenize(const TListing& prepared, const TListing& editorLines, TTokenizerUI& ui);

  // ENCODE's seam bound to this client, the user interface and the editor lines; all three must
  // outlive the returned function.
  TExternalTokenizer Seam(TTokenizerUI& ui, const TListing& editorLines);

  // One request with `text`. The image, or empty when the request failed or the answer held no
  // more than the header; `badReq` is set when the service refused the text (status 400). A
  // failure is appended to the diagnostic log (LastLogFile) and goes no further.
  TImage ExternalEncode(std::u16string_view text, bool& badReq);

  // The logging of the HTTP client: each line of `data` (line breaks CR LF, LF or CR) becomes
  // `label` + " " + line in WebLog (sent) or WebLog2 (received). Received data that holds
  // '{"error":"' is first captured, from there to its end, as ErrorJSON.
  void HttpSent(std::string_view label, std::string_view data);
  void HttpReceived(std::string_view label, std::string_view data);
  // Splits `data` at the markers "<EOL>" and appends label + " " + piece for every piece (one,
  // also for empty data).
  static void HttpLOG(std::vector<std::string>& list, std::string_view label,
                      std::string_view data);

  bool BadReq = false;               // the last Tokenize's first request was refused
  std::string ErrorJSON;             // the error document of the last request
  std::vector<std::string> WebLog;   // the last request's sent data
  std::vector<std::string> WebLog2;  // the last request's received data

  // The diagnostic log of the last Tokenize (one file for all its failed requests), "" when
  // none of them failed.
  const std::string& LastLogFile() const { return lastLogFile_; }

  // Transport settings; an empty CAFile means $QUORRIN_CA_FILE, else the system's store. A
  // request of the search never runs past the search's time bound.
  std::string CAFile;
  THttpLimits Limits;
  TSearchLimits SearchLimits;

 private:
  friend class TTokenizeScope;
  // The request that sends `text` to the service, within the search's time during a search.
  THttpRequest Request(std::u16string_view text) const;
  // The HTTP client's log of one request, kept in WebLog and WebLog2 up to a bound a direction.
  THttpLog TransferLog();
  // A failed request: its answer's header and status line join the logs; a refusal sets
  // `badReq` and keeps its error document in ErrorJSON.
  void NoteFailure(const EHttpError& error, bool& badReq);
  // The logs of a failed request and a bounded part of its answer, into the diagnostic log.
  void WriteFailureLog(const std::string& answerBody);
  void AppendLog(const std::string& text);

  std::string endpoint_;
  std::string lastLogFile_;
  std::size_t logSize_ = 0;
  TTokenizerUI* ui_ = nullptr;                                     // during Tokenize
  std::optional<std::chrono::steady_clock::time_point> deadline_;  // during the search
};

}  // namespace quorrin::net
