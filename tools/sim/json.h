#pragma once
// A small JSON tree for the simulator's own files: the summary it writes and
// the shard totals it reads back. Numbers keep their text, so 64-bit
// totals survive the round trip exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ft::sim {

class Json {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

  Json() = default;
  static Json Bool(bool b);
  static Json Int(std::int64_t v);
  static Json Unsigned(std::uint64_t v);
  static Json Real(double v);  // shortest text that reads back the same; null when not finite
  static Json String(std::string_view s);
  static Json Array();
  static Json Object();

  Kind kind() const { return kind_; }
  Json& Set(std::string_view key, Json value);  // appends a member to an object
  Json& Push(Json value);                       // appends an item to an array

  const Json* Find(std::string_view key) const;
  const std::vector<Json>& items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
  std::optional<bool> AsBool() const;
  std::optional<std::int64_t> AsInt() const;
  std::optional<std::uint64_t> AsUnsigned() const;
  std::optional<std::string_view> AsString() const;

  // Two-space indentation, members in the order they were set.
  std::string Write() const;

 private:
  void WriteTo(std::string& out, int depth) const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  std::string text_;  // a number's text or a string's value
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
  friend class JsonParser;
};

struct JsonParse {
  std::optional<Json> value;
  std::string error;  // "line L, column C: reason" when value is empty
};

JsonParse ParseJson(std::string_view text);

}  // namespace ft::sim
