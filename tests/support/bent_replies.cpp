/*
 * Turns a valid JSON reply into a damaged one, repeatably for a given seed and path. The body is
 * parsed, the candidates for damage are counted, and a Picker built with that count decides at
 * each one as the tree or text is walked. Cutting and the null body need no Picker. The server
 * filter at the end applies this to replies as they go out.
 */
#include "tests/support/bent_replies.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

namespace zelvo::testkit {

namespace {

using nlohmann::json;

// Bytes are read as unsigned, so those above 0x7F, as in Chinese paths, are not sign-extended
// before the XOR.
std::uint64_t pathHash(std::string_view path) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

// Which of the values met in order are touched: one of them, chosen by the seed, always, and
// each other one with odds of one in three.
class Picker {
 public:
  // The generator must be declared before forced_, whose value is its first draw: with a count of
  // 4, a draw of 10 forces index 2, the third value met.
  Picker(std::uint64_t seed, std::size_t count) : random_(seed), forced_(count == 0 ? 0 : random_() % count) {}
  bool pick() { return met_++ == forced_ || random_() % 3 == 0; }

 private:
  std::mt19937_64 random_;
  std::size_t forced_;
  std::size_t met_ = 0;
};

// The values below the top one, and the keys of objects among them.
std::size_t valuesBelow(const json& value) {
  std::size_t count = 0;
  if (value.is_structured()) {
    // For {"a":[1,2]} this gives 3: the array and its two numbers.
    for (const auto& child : value) count += 1 + valuesBelow(child);
  }
  return count;
}

std::size_t keysIn(const json& value) {
  std::size_t count = value.is_object() ? value.size() : 0;
  if (value.is_structured()) {
    for (const auto& child : value) count += keysIn(child);
  }
  return count;
}

json ofAnotherType(const json& value) {
  switch (value.type()) {
    case json::value_t::string: return 7;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "七";
    case json::value_t::boolean: return "是";
    case json::value_t::object: return nullptr;
    case json::value_t::array: return 3;
    default: return json::object();
  }
}

void swapTypes(json& value, Picker& picker) {
  if (!value.is_structured()) return;
  for (auto& child : value) {
    if (picker.pick()) {
      // A swapped container is not entered, so fewer values may be met than were counted. If that
      // skips the forced one, something has still been touched.
      child = ofAnotherType(child);
    } else {
      swapTypes(child, picker);
    }
  }
}

void dropKeys(json& value, Picker& picker) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (picker.pick()) {
        // Erasing yields the next member's iterator, so only the kept branch advances; a dropped
        // key takes its whole subtree along.
        it = value.erase(it);
      } else {
        dropKeys(*it, picker);
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& child : value) dropKeys(child, picker);
  }
}

// A lead byte without its continuation at the start of texts, keys and values alike.
std::string notUtf8(const std::string& text, Picker& picker) {
  std::string out;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out.push_back(c);
    if (inText && c == '\\') {
      // The escaped character is copied unseen, so the \" inside a text does not count as its end.
      if (i + 1 < text.size()) out.push_back(text[++i]);
    } else if (c == '"') {
      inText = !inText;
      // 0xC3 needs a continuation byte from 0x80 to 0xBF, and 0x28 is a plain parenthesis.
      if (inText && picker.pick()) out += "\xC3\x28";
    }
  }
  return out;
}

}  // namespace

std::string_view bendName(Bend bend) {
  switch (bend) {
    case Bend::SwapTypes: return "values of other types";
    case Bend::DropKeys: return "keys dropped";
    case Bend::CutInHalf: return "cut in half";
    case Bend::NotUtf8: return "not UTF-8";
    case Bend::Null: return "null";
  }
  return "";
}

std::string bentSeedName(const ::testing::TestParamInfo<std::uint64_t>& info) {
  std::string name = "seed_" + std::to_string(info.param) + "_";
  // Test names take only letters, digits and underscores: seed 3 becomes seed_3_not_UTF_8.
  for (char c : bendName(ReplyBender(info.param).bend())) name.push_back(c == ' ' || c == '-' ? '_' : c);
  return name;
}

std::string ReplyBender::bent(std::string_view path, const std::string& body) const {
  json value = json::parse(body, nullptr, false);
  if (value.is_discarded()) return body;
  const std::uint64_t seed = seed_ ^ pathHash(path);
  switch (bend()) {
    case Bend::SwapTypes:
      if (const std::size_t count = valuesBelow(value); count > 0) {
        Picker picker(seed, count);
        swapTypes(value, picker);
      } else {
        // A scalar or an empty container has nothing below it, so the top value itself changes: []
        // becomes 3.
        value = ofAnotherType(value);
      }
      break;
    case Bend::DropKeys: {
      Picker picker(seed, keysIn(value));
      dropKeys(value, picker);
      break;
    }
    case Bend::CutInHalf: return body.substr(0, body.size() / 2);
    case Bend::NotUtf8: {
      const std::string text = value.dump();
      Picker picker(seed, static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')) / 2);
      // Returned directly, as the dump at the end would replace the invalid bytes.
      return notUtf8(text, picker);
    }
    case Bend::Null: return "null";
  }
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void bendReplies(fake::FakeServer& server, std::uint64_t seed) {
  // The filter holds its own copy of the bender, so it outlives this call; only the body is
  // changed.
  server.filterReplies([bender = ReplyBender(seed)](const fake::RecordedRequest& request, fake::FakeReply reply) {
    reply.body = bender.bent(request.path, reply.body);
    return reply;
  });
}

}  // namespace zelvo::testkit
