/*
 * Wraps an nlohmann ordered_json tree in the reader's element classes. TJSON owns the tree, built
 * from a string or a decoded stream, and accepts only an object, or an array that it wraps in an
 * object. Each TJSONElement points into that tree, creates child elements on demand and keeps
 * them, so a member asked for twice gives the same element. Numbers read as text go through the
 * root's NumberText, and the Try methods report a missing or unconvertible member by returning
 * false with a reset value.
 */
#include "orvalis/json.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "core/errors.h"
#include "core/text.h"
#include "orvalis/json_builder.h"
#include "orvalis/messages.h"

namespace quorrin::orvalis {

namespace {

using TJson = nlohmann::ordered_json;

constexpr double kMaxWord = 4294967295.0;

// Names a value's kind for error messages; every kind not listed, each number type among them, is
// called "number".
std::string KindName(const TJson& value) {
  switch (value.type()) {
    case TJson::value_t::object:
      return "object";
    case TJson::value_t::array:
      return "array";
    case TJson::value_t::string:
      return "string";
    case TJson::value_t::boolean:
      return "boolean";
    case TJson::value_t::null:
      return "null";
    default:
      return "number";
  }
}

// The acceptance rule shared by both constructors: after its leading blanks and control
// characters the text must be an object, or an array, which becomes the member "" of an object.
bool AcceptText(std::string_view text, TJSONTree& tree) {
  std::size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32) ++start;
  text.remove_prefix(start);
  if (text.starts_with('{')) return BuildJSONTree(text, tree) && tree.Value.is_object();
  // A text that begins with anything else, such as a bare string or number, is refused.
  if (!text.starts_with('[')) return false;
  // The array is parsed on its own, not spliced into '{"":' + text + '}', so that a text such
  // as '[1],"x":2' stays invalid.
  TJSONTree array;
  if (!BuildJSONTree(text, array) || !array.Value.is_array()) return false;
  tree.Value = TJson::object();
  auto& members = tree.Value.get_ref<TJson::object_t&>();
  members.emplace_back("", std::move(array.Value));
  // Moving the array kept its items where they were, so the number texts still apply.
  tree.NumberTexts = std::move(array.NumberTexts);
  return true;
}

// Names the stream in InvalidJSONIn's message; any stream that is neither a string nor a file
// stream is just "stream".
std::string StreamKind(const std::istream& stream) {
  if (dynamic_cast<const std::istringstream*>(&stream) != nullptr ||
      dynamic_cast<const std::stringstream*>(&stream) != nullptr) {
    return "string stream";
  }
  if (dynamic_cast<const std::ifstream*>(&stream) != nullptr ||
      dynamic_cast<const std::fstream*>(&stream) != nullptr) {
    return "file stream";
  }
  return "stream";
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // Example: the bytes 41 00 give 'A' in little-endian order and U+4100 in big-endian order.
    text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  if (bytes.size() % 2 != 0) text.push_back(u'\uFFFD');  // half a code unit
  return text;
}

// The stream content as UTF-8, decoded by its byte-order mark or by `encoding`.
std::string DecodeStreamBytes(std::string_view bytes, TEncoding encoding) {
  // A byte-order mark overrides `encoding` and is removed before decoding.
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    encoding = TEncoding::UTF8;
    bytes.remove_prefix(3);
  } else if (bytes.starts_with("\xFF\xFE")) {
    encoding = TEncoding::UTF16LE;
    bytes.remove_prefix(2);
  } else if (bytes.starts_with("\xFE\xFF")) {
    encoding = TEncoding::UTF16BE;
    bytes.remove_prefix(2);
  }
  switch (encoding) {
    case TEncoding::UTF16LE:
      return Utf16ToUtf8(Utf16FromBytes(bytes, false));
    case TEncoding::UTF16BE:
      return Utf16ToUtf8(Utf16FromBytes(bytes, true));
    case TEncoding::ANSI:
      return Utf16ToUtf8(AnsiToUtf16(bytes));
    case TEncoding::UTF8:
      break;
  }
  return Utf16ToUtf8(Utf8ToUtf16(bytes));  // invalid sequences become U+FFFD
}

std::string ReadWholeStream(std::istream& stream) {
  // The stream is read from its start even when some of it was consumed; the first clear lets
  // seekg run on a stream whose failbit is set.
  stream.clear();
  stream.seekg(0, std::ios::beg);
  stream.clear();  // a stream that cannot seek is read from where it stands
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::optional<std::uint32_t> WordFromText(std::string_view text) {
  // More than ten digits cannot fit in 32 bits, and ten fit in the 64-bit accumulator without
  // overflow; "4294967296" has ten digits and is refused only by the check below.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> WordFromNumber(const TJson& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < 0 || number > static_cast<std::int64_t>(kMaxWord)) return std::nullopt;
    return static_cast<std::uint32_t>(number);
  }
  if (value.is_number_float()) {
    // A number with a fraction is no count of bytes: refused rather than cut.
    const auto number = value.get<double>();
    // Example: 1e3 gives 1000, while 2.5, -1.0 and NaN give nothing; the negated comparison is
    // what refuses NaN.
    if (!(number >= 0.0 && number <= kMaxWord) || std::trunc(number) != number) return std::nullopt;
    return static_cast<std::uint32_t>(number);
  }
  return std::nullopt;
}

}  // namespace

// --- TJSONElement ---------------------------------------------------------------------------

TJSONElement::TJSONElement(TJSON* root, const TJson* value, std::string name)
    : FRoot(root), JV(value), FName(std::move(name)) {}

TJSONElement::~TJSONElement() = default;

void TJSONElement::CheckReadable() const {
  if (JV == nullptr || !JV->is_object()) throw EFailure(msg::JSONNotReadable());
}

bool TJSONElement::TryGetElement(std::string_view name, TJSONElement*& element) {
  element = nullptr;
  // An array gets its own message, naming both the member asked for and this element, before the
  // general object check.
  if (JV != nullptr && JV->is_array()) {
    throw EFailure(msg::CannotExtractSimpleElement(std::string(name), FName));
  }
  CheckReadable();
  const std::string key(name);
  // Children are kept in SubElements by name and owned by this element, so a repeated lookup
  // returns the same pointer, and each pointer handed out lives as long as this element.
  if (SubElements) {
    auto found = SubElements->find(key);
    if (found != SubElements->end()) {
      element = found->second.get();
      return true;
    }
  }
  auto member = JV->find(key);
  if (member == JV->end()) return false;
  if (!SubElements) SubElements = std::make_unique<decltype(SubElements)::element_type>();
  auto child = std::unique_ptr<TJSONElement>(new TJSONElement(FRoot, &*member, key));
  element = child.get();
  SubElements->emplace(key, std::move(child));
  return true;
}

bool TJSONElement::TryGetString(std::string_view name, std::string& value) {
  value.clear();
  TJSONElement* element = nullptr;
  // Strings and numbers count; false leaves `value` empty, and a receiver that is not an object
  // throws from TryGetElement instead.
  if (!TryGetElement(name, element) || !(element->IsString() || element->IsNumber())) return false;
  value = element->AsString();
  return true;
}

bool TJSONElement::TryGetWord(std::string_view name, std::uint32_t& value) {
  value = 0;
  TJSONElement* element = nullptr;
  if (!TryGetElement(name, element)) return false;
  // A string must be plain digits and a number a whole value; a boolean, null, object or array
  // falls to WordFromNumber and gives false.
  const std::optional<std::uint32_t> word =
      element->IsString() ? WordFromText(element->JV->get_ref<const std::string&>())
                          : WordFromNumber(*element->JV);
  if (!word) return false;
  value = *word;
  return true;
}

bool TJSONElement::TryGetDateTime(std::string_view name, TDateTime& value) {
  value = kZeroDateTime;
  TJSONElement* element = nullptr;
  if (!TryGetElement(name, element)) return false;
  std::optional<TDateTime> result;
  // A string uses the text forms of DateTimeFromText and a number counts as Unix seconds; any
  // other kind leaves `result` empty, so false with kZeroDateTime.
  if (element->IsString()) {
    result = DateTimeFromText(element->JV->get_ref<const std::string&>());
  } else if (element->IsNumber()) {
    result = DateTimeFromUnixNumber(element->JV->get<double>());
  }
  if (!result) return false;
  value = *result;
  return true;
}

bool TJSONElement::IsArray() const {
  return JV->is_array();
}
bool TJSONElement::IsString() const {
  return JV->is_string();
}
bool TJSONElement::IsNumber() const {
  return JV->is_number();
}
bool TJSONElement::IsBool() const {
  return JV->is_boolean();
}
bool TJSONElement::IsNull() const {
  return JV->is_null();
}

TJSONArray* TJSONElement::AsArray() {
  // Built on the first call and kept in JA, so later calls return the same array; nullptr for an
  // element that is not an array.
  if (!JA && JV->is_array()) JA.reset(new TJSONArray(FRoot, JV, FName));
  return JA.get();
}

std::string TJSONElement::AsString() const {
  if (JV->is_string()) return JV->get<std::string>();
  // A float may come back in the text recorded for it in the tree rather than in dump()'s form.
  if (JV->is_number()) return FRoot->NumberText(*JV);
  throw EFailure(msg::JSONValueNotText(KindName(*JV)));
}

double TJSONElement::AsNumber() const {
  if (!JV->is_number()) throw EFailure(msg::JSONValueNotNumber(KindName(*JV)));
  return JV->get<double>();
}

// --- TJSON ----------------------------------------------------------------------------------

TJSON::TJSON(std::string_view text)
    : TJSONElement(this, nullptr, std::string()), tree_(std::make_unique<TJSONTree>()) {
  // The element base is built first with a null value because the tree lives in tree_; JV points
  // into the tree only once the text is accepted, and tree_ sits on the heap so that the address
  // stays put.
  if (!AcceptText(text, *tree_)) throw EFailure(msg::InvalidJSONString());
  JV = &tree_->Value;
}

TJSON::TJSON(std::istream& stream, std::optional<TEncoding> encoding)
    : TJSONElement(this, nullptr, std::string()), tree_(std::make_unique<TJSONTree>()) {
  // The whole stream, from its start, is decoded by its byte-order mark, else by `encoding`, else
  // by DefaultEncoding.
  const std::string text =
      DecodeStreamBytes(ReadWholeStream(stream), encoding.value_or(DefaultEncoding));
  if (!AcceptText(text, *tree_)) throw EFailure(msg::InvalidJSONIn(StreamKind(stream)));
  JV = &tree_->Value;
}

TJSON::~TJSON() = default;

std::string TJSON::NumberText(const TJson& number) const {
  // Only floating-point numbers look up a recorded text, keyed by the value's address in the tree;
  // integers and floats with no recorded text come from dump().
  if (number.is_number_float()) {
    auto found = tree_->NumberTexts.find(&number);
    if (found != tree_->NumberTexts.end()) return found->second;
  }
  return number.dump();
}

// --- TJSONArray -----------------------------------------------------------------------------

TJSONArray::TJSONArray(TJSON* root, const TJson* array, std::string name)
    : FRoot(root), FName(std::move(name)) {
  // Each item becomes an unnamed element pointing at that item in the tree, in array order.
  ElementArr.reserve(array->size());
  for (const TJson& item : *array) {
    ElementArr.push_back(
        std::unique_ptr<TJSONElement>(new TJSONElement(FRoot, &item, std::string())));
  }
}

std::unique_ptr<TJSONArray::TEnumerator> TJSONArray::GetEnumerator() const {
  return std::make_unique<TEnumerator>(*this);
}

bool TJSONArray::TEnumerator::MoveNext() {
  // index_ stops at Count(), so MoveNext after the end keeps returning false.
  if (index_ < static_cast<std::ptrdiff_t>(array_.Count())) ++index_;
  return index_ < static_cast<std::ptrdiff_t>(array_.Count());
}

TJSONElement& TJSONArray::TEnumerator::Current() const {
  return array_.Items(static_cast<std::size_t>(index_));
}

}  // namespace quorrin::orvalis
