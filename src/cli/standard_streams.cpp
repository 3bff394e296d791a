// "-" as SOURCE or TARGET, and the --format that says what its data is.

#include <algorithm>

#include "cli/commands.h"
#include "cli/messages.h"
#include "core/text.h"

namespace quorrin::cli {

namespace {

constexpr std::size_t kMaxFormats = 2;  // a SOURCE and a TARGET

// The option's check has let only these three through, in any case.
TFileKind FormatKind(const std::string& format) {
  // The format is read as the extension of a dummy name, so "tap" gives TAP; a kind FileKind
  // reports as Other is taken as TXT.
  const TFileKind kind = FileKind("-." + format);
  return kind == TFileKind::Other ? TFileKind::TXT : kind;
}

}  // namespace

// expected(1) with TakeAll lets --format be repeated, each use adding one value.
void AddFormatOption(CLI::App& sub, std::vector<std::string>& formats) {
  sub.add_option("--format", formats,
                 "What the data of a - is: bas, tap or txt (given twice when SOURCE and TARGET "
                 "are both -: the source's first)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::IsMember({"bas", "tap", "txt"}, CLI::ignore_case));
}

void UseFormats(const std::vector<std::string>& formats, std::initializer_list<TPlace*> places) {
  const auto streams = static_cast<std::size_t>(
      std::count_if(places.begin(), places.end(), [](const TPlace* p) { return p->IsStream(); }));
  // With both places - at most two formats are allowed, with one stream only one; any format with
  // no stream, or a stream with none, is refused.
  if (streams == 0 && !formats.empty()) throw EUsage(msg::FormatWithoutStream());
  if (streams > 0 && formats.empty()) throw EUsage(msg::StreamNeedsFormat());
  if (formats.size() > std::min(streams, kMaxFormats)) throw EUsage(msg::TooManyFormats());
  std::size_t next = 0;
  for (TPlace* place : places) {
    if (!place->IsStream()) continue;
    // Streams take the formats in order; when both places are - and one format is given, the min
    // index reuses formats[0] for both.
    place->Format = FormatKind(formats[std::min(next, formats.size() - 1)]);
    ++next;
  }
}

std::u16string ProgramName(const TPlace& source, const TLoadedProgram& loaded) {
  // A file gives its base name without extension; a stream uses the name found in its data, or
  // stdin when that is empty.
  if (!source.IsStream()) return Utf8ToUtf16(BaseNameWithoutExtension(source.Path));
  return loaded.Name.empty() ? u"stdin" : loaded.Name;
}

}  // namespace quorrin::cli
