#pragma once
// A small read interface over JSON documents: the document TJSON, its nodes TJSONElement and array
// views TJSONArray, with lookups by member name that report success instead of failing.
//
// Ownership: the document owns the value tree, every node and every view it hands out; they all
// stay valid, at the same addresses, until the document is destroyed. Asking twice for the same
// member gives the same node. Nothing changes a document after it is built.
//
// Errors are EFailure (core/errors.h) with the exact message of core/messages.h:
// - building from text that is not a JSON object or array: "Invalid JSON String";
//   from a stream: "Invalid JSON in " and the kind of stream;
// - a lookup by name on an array node: "Cannot extract simple element "name" from array "node"";
// - a lookup by name on any other node that is not an object: "JSON instance is not readable!";
// - AsString on a value that is neither text nor number, AsNumber on a non-number.
// The Try lookups fail only in those cases; a missing or mistyped member gives false.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvalis/date_time.h"

namespace quorrin::orvalis {

class TJSON;
class TJSONArray;
struct TJSONTree;

class TJSONElement {
 public:
  virtual ~TJSONElement();
  TJSONElement(const TJSONElement&) = delete;
  TJSONElement& operator=(const TJSONElement&) = delete;

  // The member name under which the node was found; empty for the document and array items.
  const std::string& Name() const { return FName; }
  TJSON& Root() const { return *FRoot; }

  // True and the child node of member `name` (names match exactly, case included); false and
  // nullptr when the object has no such member.
  bool TryGetElement(std::string_view name, TJSONElement*& element);
  // True and the member's text when it is a string, or a number (its digits as written).
  bool TryGetString(std::string_view name, std::string& value);
  // True and the number when the member is a string of decimal digits, or a number without a
  // fraction, from 0 to 4294967295.
  bool TryGetWord(std::string_view name, std::uint32_t& value);
  // True and the local date-time when the member is a string in one of the forms of
  // DateTimeFromText, or a number of Unix seconds after the zero date-time; else false and the
  // zero date-time.
  bool TryGetDateTime(std::string_view name, TDateTime& value);

  bool IsArray() const;
  bool IsString() const;  // false for numbers
  bool IsNumber() const;
  bool IsBool() const;
  bool IsNull() const;

  // The node's array view, made on first use; nullptr when the value is not an array.
  TJSONArray* AsArray();
  // The text of a string, or the digits of a number as written.
  std::string AsString() const;
  double AsNumber() const;

 protected:
  TJSONElement(TJSON* root, const nlohmann::ordered_json* value, std::string name);

  // Raises "JSON instance is not readable!" unless the value is an object.
  virtual void CheckReadable() const;

  TJSON* FRoot;
  const nlohmann::ordered_json* JV;

 private:
  friend class TJSONArray;

  std::unique_ptr<TJSONArray> JA;
  std::unique_ptr<std::unordered_map<std::string, std::unique_ptr<TJSONElement>>> SubElements;
  std::string FName;
};

enum class TEncoding { UTF8, UTF16LE, UTF16BE, ANSI };

// The encoding assumed for stream content that names none.
inline constexpr TEncoding DefaultEncoding = TEncoding::UTF8;

class TJSON : public TJSONElement {
 public:
  // A document from JSON text. The text, after any leading blanks and control characters, must
  // be an object, or an array, which the document then holds as its member with the empty name.
  explicit TJSON(std::string_view text);
  // A document from the whole content of a stream, read from its start. A byte-order mark picks
  // the encoding (and is skipped); otherwise `encoding`, or DefaultEncoding. Bytes that are not
  // valid in the encoding read as U+FFFD.
  explicit TJSON(std::istream& stream, std::optional<TEncoding> encoding = std::nullopt);
  ~TJSON() override;

  // The text of a number node as it stood in the document.
  std::string NumberText(const nlohmann::ordered_json& number) const;

 private:
  std::unique_ptr<TJSONTree> tree_;
};

class TJSONArray {
 public:
  class TEnumerator {
   public:
    explicit TEnumerator(const TJSONArray& array) : array_(array) {}
    // Advances; true while there is a current item.
    bool MoveNext();
    TJSONElement& Current() const;

   private:
    const TJSONArray& array_;
    std::ptrdiff_t index_ = -1;
  };

  // The caller owns the enumerator.
  std::unique_ptr<TEnumerator> GetEnumerator() const;

  const std::string& Name() const { return FName; }
  std::size_t Count() const { return ElementArr.size(); }
  TJSONElement& Items(std::size_t index) const { return *ElementArr.at(index); }

  // For range-for over the items.
  class iterator {
   public:
    using Base = std::vector<std::unique_ptr<TJSONElement>>::const_iterator;
    explicit iterator(Base it) : it_(it) {}
    TJSONElement& operator*() const { return **it_; }
    iterator& operator++() { ++it_; return *this; }
    bool operator!=(const iterator& other) const { return it_ != other.it_; }

   private:
    Base it_;
  };
  iterator begin() const { return iterator(ElementArr.begin()); }
  iterator end() const { return iterator(ElementArr.end()); }

 private:
  friend class TJSONElement;
  TJSONArray(TJSON* root, const nlohmann::ordered_json* array, std::string name);

  TJSON* FRoot;
  std::string FName;
  std::vector<std::unique_ptr<TJSONElement>> ElementArr;  // one node per item, in order
};

}  // namespace quorrin::orvalis
