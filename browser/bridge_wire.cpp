#include "browser/bridge_wire.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "text/code_page.h"

namespace vesperin {
namespace {

// Text as a JSON string (from the code page to UTF-8): quotes, backslashes and control
// characters escaped, so that any text crosses as data.
void AppendJsonUtf8(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendJsonText(std::string& out, TextView text) { AppendJsonUtf8(out, ToUtf8(text)); }

// A real number as JSON: the shortest text that reads back to the same value.
void AppendJsonNumber(std::string& out, double number) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, error == std::errc() ? end : digits);
}

// One argument: its kind letter for the page script, and its value appended as JSON.
// Real numbers that JSON cannot hold cross as text of kind 'n'.
bool AppendArgument(std::string& kinds, std::string& values, const Variant& argument, const HandleIdOf& handleIdOf) {
  struct Visitor {
    std::string& kinds;
    std::string& values;
    const HandleIdOf& handleIdOf;
    bool operator()(std::monostate) const { return Put('e', "0"); }
    bool operator()(const MissingArgument&) const { return Put('e', "0"); }
    bool operator()(bool b) const { return Put('b', b ? "1" : "0"); }
    bool operator()(int32_t i) const { return Put('i', std::to_string(i)); }
    bool operator()(double d) const {
      if (!std::isfinite(d)) {
        kinds += 'n';
        AppendJsonUtf8(values, std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity");
        return true;
      }
      kinds += 'd';
      AppendJsonNumber(values, d);
      return true;
    }
    bool operator()(const SharedText& t) const {
      kinds += 's';
      AppendJsonText(values, static_cast<const Text&>(t));
      return true;
    }
    bool operator()(const AutomationObject& o) const {
      if (o.IsEmpty()) return Put('e', "0");
      std::optional<int64_t> id = handleIdOf(o);
      if (!id) return false;
      return Put('o', std::to_string(*id));
    }
    bool Put(char kind, std::string_view json) const {
      kinds += kind;
      values += json;
      return true;
    }
  };
  return std::visit(Visitor{kinds, values, handleIdOf}, argument.value);
}

double NonFinite(const std::string& text) {
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

std::string StringOf(JSCValue* value) {
  GCharPtr text(jsc_value_to_string(value));
  return text ? std::string(text.get()) : std::string();
}

// One value of an "items" reply: its kind letter and the text after it.
std::optional<Variant> ItemValue(std::string_view record) {
  if (record.empty()) return std::nullopt;
  const char kind = record.front();
  const std::string_view rest = record.substr(1);
  switch (kind) {
    case 'e': return Variant();
    case 'o': return Variant(AutomationObject());
    case 'b': return Variant(rest == "1");
    case 's': return Variant(FromUtf8(rest));
    case 'x': return Variant(NonFinite(std::string(rest)));
    case 'i': {
      int32_t number = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), number);
      return Variant(number);
    }
    case 'd': {
      double number = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), number);
      return Variant(number);
    }
    default: return std::nullopt;  // 'f': the read failed
  }
}

}  // namespace

std::optional<std::string> RequestText(const WireRequest& request, const HandleIdOf& handleIdOf) {
  // [op, session, generation, target, name, kinds, [args], releases, [[collection, index,
  // option, member, value], ...]]
  std::string kinds, args;
  for (std::size_t i = 0; i < request.args.size(); ++i) {
    if (i > 0) args += ',';
    if (!AppendArgument(kinds, args, request.args[i], handleIdOf)) return std::nullopt;
  }
  std::string json = "[";
  AppendJsonUtf8(json, request.op);
  json += ',';
  AppendJsonUtf8(json, request.session);
  json += ',' + std::to_string(request.generation) + ',' + std::to_string(request.target) + ',';
  AppendJsonText(json, TextView(request.name));
  json += ',';
  AppendJsonUtf8(json, kinds);
  json += ",[" + args + "],";
  AppendJsonUtf8(json, request.releases);
  json += ",[";
  for (std::size_t i = 0; i < request.writes.size(); ++i) {
    const QueuedWrite& w = request.writes[i];
    if (i > 0) json += ',';
    json += '[' + std::to_string(w.collection) + ',' + std::to_string(w.index) + ',' + std::to_string(w.option) + ',';
    AppendJsonText(json, TextView(w.member));
    json += ',';
    AppendJsonText(json, TextView(w.value));
    json += ']';
  }
  json += "]]";
  return json;
}

GVariant* EncodeRequest(const WireRequest& request, const HandleIdOf& handleIdOf) {
  std::optional<std::string> text = RequestText(request, handleIdOf);
  if (!text) return nullptr;
  // One argument: every further one costs the engine a conversion of its own.
  GVariantBuilderPtr dictionary(g_variant_builder_new(reinterpret_cast<const GVariantType*>("a{sv}")));
  g_variant_builder_add(dictionary.get(), "{sv}", "request", g_variant_new_string(text->c_str()));
  return g_variant_builder_end(dictionary.get());
}

WireReply ParseReply(std::string_view text) {
  WireReply result;
  if (text.empty() || text[0] < '0' || text[0] > '3') return result;
  result.status = static_cast<ReplyStatus>(text[0] - '0');
  if (result.status != ReplyStatus::kDone) return result;
  if (text.size() < 2) {
    result.status = ReplyStatus::kUnreadable;
    return result;
  }
  if (text[1] == 'o') {
    int64_t id = 0;
    const std::string_view digits = text.substr(2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      result.status = ReplyStatus::kUnreadable;
    } else {
      result.handleId = id;
    }
    return result;
  }
  std::optional<Variant> value = ItemValue(text.substr(1));
  if (!value || text[1] == 'f' || text[1] == 'r') {
    result.status = ReplyStatus::kUnreadable;
    return result;
  }
  result.value = std::move(*value);
  return result;
}

WireReply DecodeReply(JSCValue* reply) {
  if (reply == nullptr || !jsc_value_is_string(reply)) return {};
  return ParseReply(StringOf(reply));
}

}  // namespace vesperin

namespace vesperin {
namespace {

// The texts of one reply, held together: the values share one holder of them all, not one
// each, so that a reply of thousands of texts makes no holder per text and a list filled
// from them shares their storage. A deque, so that adding a text moves none of the others.
class ReplyTexts {
 public:
  SharedText Add(std::string_view utf8) {
    if (storage_ == nullptr) storage_ = std::make_shared<std::deque<Text>>();
    storage_->push_back(FromUtf8(utf8));
    return SharedText(std::shared_ptr<const Text>(storage_, &storage_->back()));
  }

 private:
  std::shared_ptr<std::deque<Text>> storage_;
};

// A value record of an "items" reply, its text in the reply's storage.
std::optional<Variant> ItemValueIn(ReplyTexts& texts, std::string_view record) {
  if (record.starts_with('s')) return Variant(texts.Add(record.substr(1)));
  return ItemValue(record);
}

}  // namespace

std::optional<ItemReader::Rows> ParseItems(std::string_view rest, const ItemsShape& shape, ItemsStopReply* stop) {
  // "0r", the number of items, the length when asked for, then records that each end with a zero byte: a presence mark
  // per item ("1", "0", "2", "3", "h" or "H"; "2" and "3" with a number stand for that many items), then, for an item
  // that is there, one value per member ("=" for the text of that member's last value record), and after an "H" item
  // the replies of the steps run on it, one record each. Texts inside never hold a zero byte.
  const std::size_t memberCount = shape.memberCount;
  if (rest.substr(0, 2) != "0r") return std::nullopt;
  rest.remove_prefix(2);
  auto next = [&]() -> std::optional<std::string_view> {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view record = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return record;
  };
  std::optional<std::string_view> countText = next();
  if (!countText) return std::nullopt;
  ItemReader::Rows rows;
  auto [end, error] = std::from_chars(countText->data(), countText->data() + countText->size(), rows.count);
  if (error != std::errc() || end != countText->data() + countText->size() || rows.count < 0 ||
      rows.count > shape.asked) {
    return std::nullopt;
  }
  if (shape.withLength) {
    std::optional<std::string_view> length = next();
    if (!length) return std::nullopt;
    rows.length = ItemValue(*length);
  }
  // Per member, where its last text value is in values (kNoText before any).
  constexpr std::size_t kNoText = SIZE_MAX;
  std::vector<std::size_t> lastTexts(memberCount, kNoText);
  std::optional<std::vector<WireReply>> stepReplies;
  ReplyTexts texts;
  for (int32_t i = 0; i < rows.count; ++i) {
    std::optional<std::string_view> presence = next();
    if (!presence) return std::nullopt;
    // "2" or "3" and a number: that many items in a row passed over alike (see below).
    if (presence->size() > 1 && (presence->front() == '2' || presence->front() == '3')) {
      int32_t inRow = 0;
      auto [rowEnd, rowError] = std::from_chars(presence->data() + 1, presence->data() + presence->size(), inRow);
      if (rowError != std::errc() || rowEnd != presence->data() + presence->size() || inRow < 2 ||
          inRow > rows.count - i) {
        return std::nullopt;
      }
      rows.present.insert(rows.present.end(), static_cast<std::size_t>(inRow), true);
      rows.passedOver.insert(rows.passedOver.end(), static_cast<std::size_t>(inRow), presence->front() == '3');
      rows.valuesAt.insert(rows.valuesAt.end(), static_cast<std::size_t>(inRow), ItemReader::Rows::kNoValues);
      i += inRow - 1;
      continue;
    }
    // "h" and a handle id: the item a stop asked for, the run's last, its members sent as for
    // "1"; "H" the same, with the stop's steps run on it.
    bool stepsRan = false;
    if (presence->starts_with('h') || presence->starts_with('H')) {
      stepsRan = presence->front() == 'H';
      int64_t id = 0;
      auto [idEnd, idError] = std::from_chars(presence->data() + 1, presence->data() + presence->size(), id);
      if (idError != std::errc() || idEnd != presence->data() + presence->size() || i != rows.count - 1 ||
          (stepsRan && shape.stopSteps == 0)) {
        return std::nullopt;
      }
      rows.stopRow = i;
      if (stop != nullptr) stop->handleId = id;
      presence = "1";
    }
    // "2": there, but of another kind than the one asked for; "3": of the kind, but passed
    // over by the stop (before its position, or no key test can pass). The members of either
    // are not sent.
    if (*presence != "1" && *presence != "0" && *presence != "2" && *presence != "3") return std::nullopt;
    rows.present.push_back(*presence != "0");
    rows.passedOver.push_back(*presence == "3");
    const bool withMembers = *presence == "1";
    rows.valuesAt.push_back(withMembers ? static_cast<uint32_t>(rows.values.size()) : ItemReader::Rows::kNoValues);
    for (std::size_t m = 0; m < memberCount && withMembers; ++m) {
      std::optional<std::string_view> record = next();
      if (!record) return std::nullopt;
      // "=": the text this member's last value record held, again (its storage shared).
      if (*record == "=") {
        if (lastTexts[m] == kNoText) return std::nullopt;
        rows.values.push_back(rows.values[lastTexts[m]]);
        continue;
      }
      rows.values.push_back(ItemValueIn(texts, *record));
      lastTexts[m] = rows.values.back() && rows.values.back()->Is<Text>() ? rows.values.size() - 1 : kNoText;
    }
    if (stepsRan) {
      std::vector<WireReply> replies;
      for (std::size_t k = 0; k < shape.stopSteps; ++k) {
        std::optional<std::string_view> record = next();
        if (!record) return std::nullopt;
        replies.push_back(ParseReply(*record));
      }
      stepReplies = std::move(replies);
    }
  }
  if (!rest.empty()) return std::nullopt;
  if (stop != nullptr) stop->steps = std::move(stepReplies);
  return rows;
}

namespace {

// The reply's text, zero bytes included, to parse.
template <typename Parse>
auto ParseReplyBytes(JSCValue* reply, Parse parse) -> decltype(parse(std::string_view())) {
  if (reply == nullptr || !jsc_value_is_string(reply)) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(reply);
  if (bytes == nullptr) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  auto parsed = parse(std::string_view(data != nullptr ? data : "", size));
  g_bytes_unref(bytes);
  return parsed;
}

}  // namespace

std::optional<ItemReader::Rows> DecodeItems(JSCValue* reply, const ItemsShape& shape, ItemsStopReply* stop) {
  return ParseReplyBytes(reply, [&](std::string_view text) { return ParseItems(text, shape, stop); });
}

std::optional<std::vector<WireReply>> ParseSteps(std::string_view text, std::size_t count) {
  // "0t", then each step's reply as a single request's, each ending with a zero byte (texts
  // inside never hold one).
  if (text.substr(0, 2) != "0t") return std::nullopt;
  text.remove_prefix(2);
  std::vector<WireReply> replies;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos || replies.size() == count) return std::nullopt;
    replies.push_back(ParseReply(text.substr(0, end)));
    text.remove_prefix(end + 1);
  }
  if (replies.size() != count) return std::nullopt;
  return replies;
}

std::optional<std::vector<WireReply>> DecodeSteps(JSCValue* reply, std::size_t count) {
  return ParseReplyBytes(reply, [&](std::string_view text) { return ParseSteps(text, count); });
}

std::optional<CollectedItems> ParseCollected(std::string_view text, const ItemsShape& shape) {
  // "0c", the collection's handle id (empty when there is none), a zero byte, then an
  // "items" reply with the length.
  if (text.substr(0, 2) != "0c") return std::nullopt;
  text.remove_prefix(2);
  const std::size_t end = text.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(0, end);
  text.remove_prefix(end + 1);
  CollectedItems collected;
  if (digits.empty()) return text.empty() ? std::optional(collected) : std::nullopt;
  int64_t id = 0;
  auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || last != digits.data() + digits.size()) return std::nullopt;
  collected.collectionId = id;
  ItemsShape withLength = shape;
  withLength.withLength = true;
  collected.rows = ParseItems(text, withLength, &collected.stop);
  if (!collected.rows) return std::nullopt;
  return collected;
}

std::optional<CollectedItems> DecodeCollected(JSCValue* reply, const ItemsShape& shape) {
  return ParseReplyBytes(reply, [&](std::string_view text) { return ParseCollected(text, shape); });
}

}  // namespace vesperin
