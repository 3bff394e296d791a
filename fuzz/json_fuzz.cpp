// The JSON reader on arbitrary bytes: building a document from text and from a stream, then the
// lookups the system makes, on every node the fuzzer can reach by a few names.

#include <stdlib.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "orvalis/json.h"

namespace {

using namespace quorrin::orvalis;

constexpr const char* kNames[] = {"", "a", "d", "n", "error", "errors", "FileInfo",
                                  "ProductVersion", "LastUpdate", "DownloadSize"};

void Explore(TJSONElement& node, int depth) {
  if (depth > 8) return;
  for (const char* name : kNames) {
    try {
      std::string text;
      std::uint32_t word = 0;
      TDateTime when = 0;
      node.TryGetString(name, text);
      node.TryGetWord(name, word);
      node.TryGetDateTime(name, when);
      TJSONElement* child = nullptr;
      if (!node.TryGetElement(name, child)) continue;
      TJSONElement* again = nullptr;
      if (!node.TryGetElement(name, again) || again != child) __builtin_trap();
      Explore(*child, depth + 1);
    } catch (const quorrin::EFailure&) {
      // Lookups on arrays and other non-objects raise; that is their contract.
    }
  }
  if (TJSONArray* array = node.AsArray()) {
    auto enumerator = array->GetEnumerator();
    std::size_t count = 0;
    while (enumerator->MoveNext()) {
      TJSONElement& item = enumerator->Current();
      try {
        item.AsString();
      } catch (const quorrin::EFailure&) {
      }
      if (item.IsNumber()) item.AsNumber();
      Explore(item, depth + 1);
      ++count;
    }
    if (count != array->Count()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    TJSON json(text);
    Explore(json, 0);
  } catch (const quorrin::EFailure&) {
  }
  try {
    std::istringstream stream{std::string(text)};
    const auto encoding = static_cast<TEncoding>(size % 4);
    TJSON json(stream, encoding);
    Explore(json, 0);
  } catch (const quorrin::EFailure&) {
  }
  return 0;
}
