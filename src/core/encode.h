#pragma once
// Listing to program image. ENCODE prepares the listing the same way for both tokenizers
// (directive lines dropped, line numbers "%.4d", alternative spellings, natural order), then
// tokenizes it itself or hands the prepared lines to an external tokenizer.

#include <functional>

#include "core/program_image.h"

namespace quorrin {

enum class TTokenizer { Internal, External };

// Step A, in place: numbers the lines of #autoline sections and checks that every other line
// starts with its number (listing_directives.h), drops "#" lines and blank lines, writes line
// numbers that fit a 16-bit word with at least four digits, applies PackTokens (internal) or
// UnpackTokens (external), sorts naturally. Throws EFailure naming the line that is malformed.
// Returns the header's autostart value that the listing's #autostart line gives
// (TListingDirectives::HeaderAutoStart).
std::uint16_t PrepareListing(TListing& lines, TTokenizer tokenizer);

// Step B on prepared lines: the internal tokenizer. Throws EFailure with the tokenizer's
// messages. An empty result means the listing held no program lines.
TImage TokenizeInternal(const TListing& prepared);

// The seam for the web service: receives the prepared lines (spaced spellings), returns the
// image (empty only for no lines). When it fails it tells the user itself, then raises EAbort.
using TExternalTokenizer = std::function<TImage(const TListing& prepared)>;

// The whole conversion. The lines are taken by value: the caller's list is not changed.
TImage ENCODE(TListing lines, TTokenizer tokenizer = TTokenizer::Internal,
              const TExternalTokenizer& external = {});

// ENCODE, and the header's autostart value for the image (see PrepareListing), from the one
// reading of the listing's directives.
struct TEncodedProgram {
  TImage Image;
  std::uint16_t AutoStart = kNoAutoStart;
};
TEncodedProgram EncodeProgram(TListing lines, TTokenizer tokenizer,
                              const TExternalTokenizer& external);

}  // namespace quorrin
