#include "orvalis/json_builder.h"

#include <unordered_set>
#include <vector>

namespace quorrin::orvalis {

namespace {

using TJson = nlohmann::ordered_json;

// Receives the parser's events and grows the tree top-down: a container is filled while it is
// the innermost open one, so the pointers on the stack stay valid.
class TTreeBuilder : public nlohmann::json_sax<TJson> {
 public:
  explicit TTreeBuilder(TJson& root) : root_(root) {}

  bool null() override { return Put(TJson(nullptr)); }
  bool boolean(bool value) override { return Put(TJson(value)); }
  bool number_integer(number_integer_t value) override { return Put(TJson(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Put(TJson(value)); }
  bool number_float(number_float_t value, const string_t& text) override {
    if (skipDepth_ == 0 && !skipNext_) floatTexts_.push_back(text);
    return Put(TJson(value));
  }
  bool string(string_t& value) override { return Put(TJson(std::move(value))); }
  bool binary(binary_t&) override { return false; }  // never produced by a JSON text

  bool start_object(std::size_t) override { return Open(TJson::object()); }
  bool start_array(std::size_t) override { return Open(TJson::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    if (skipDepth_ > 0) return true;
    Frame& frame = stack_.back();
    skipNext_ = !frame.Names.insert(name).second;  // a repeated name keeps its first value
    if (!skipNext_) pendingName_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  const std::vector<std::string>& FloatTexts() const { return floatTexts_; }

 private:
  struct Frame {
    TJson* Container;
    std::unordered_set<std::string> Names;  // of an object, to find repeated ones quickly
  };

  // Where the next value goes; nullptr while it is skipped.
  TJson* Slot(TJson value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    TJson& container = *stack_.back().Container;
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    // The name is new to this object (key() made sure), so no search is needed: append.
    auto& members = container.get_ref<TJson::object_t&>();
    members.emplace_back(std::move(pendingName_), std::move(value));
    return &members.back().second;
  }

  bool Put(TJson value) {
    if (skipDepth_ > 0) return true;
    if (skipNext_) {
      skipNext_ = false;
      return true;
    }
    Slot(std::move(value));
    return true;
  }

  bool Open(TJson container) {
    if (skipDepth_ > 0 || skipNext_) {
      skipNext_ = false;
      ++skipDepth_;
      return skipDepth_ + stack_.size() <= kMaxJSONDepth;
    }
    if (stack_.size() >= kMaxJSONDepth) return false;
    stack_.push_back({Slot(std::move(container)), {}});
    return true;
  }

  bool Close() {
    if (skipDepth_ > 0) {
      --skipDepth_;
    } else {
      stack_.pop_back();
    }
    return true;
  }

  TJson& root_;
  std::vector<Frame> stack_;
  std::string pendingName_;
  bool skipNext_ = false;
  std::size_t skipDepth_ = 0;
  std::vector<std::string> floatTexts_;
};

// Pairs the kept texts with the number nodes in document order, which the tree keeps.
class TNumberTextBinder {
 public:
  TNumberTextBinder(const std::vector<std::string>& texts, TJSONTree& tree)
      : texts_(texts), tree_(tree) {}

  void Bind(const TJson& value) {
    if (value.is_number_float()) {
      if (next_ < texts_.size()) tree_.NumberTexts.emplace(&value, texts_[next_++]);
    } else if (value.is_object()) {
      for (const auto& member : value.items()) Bind(member.value());
    } else if (value.is_array()) {
      for (const TJson& item : value) Bind(item);
    }
  }

 private:
  const std::vector<std::string>& texts_;
  TJSONTree& tree_;
  std::size_t next_ = 0;
};

}  // namespace

bool BuildJSONTree(std::string_view text, TJSONTree& tree) {
  tree.Value = TJson();
  tree.NumberTexts.clear();
  TTreeBuilder builder(tree.Value);
  bool parsed = false;
  try {
    parsed = TJson::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception&) {
    parsed = false;
  }
  if (!parsed) {
    tree.Value = TJson();
    return false;
  }
  TNumberTextBinder(builder.FloatTexts(), tree).Bind(tree.Value);
  return true;
}

}  // namespace quorrin::orvalis
