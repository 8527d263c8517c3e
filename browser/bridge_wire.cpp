#include "browser/bridge_wire.h"

#include <charconv>
#include <limits>
#include <string>

#include "text/code_page.h"

namespace vesperin {
namespace {

const GVariantType* VariantType(const char* signature) { return reinterpret_cast<const GVariantType*>(signature); }

GVariant* Utf8Value(TextView text) {
  // GVariant strings end at the first zero byte, as the program's texts do.
  std::string utf8 = ToUtf8(text);
  return g_variant_new_string(utf8.c_str());
}

// One argument: its kind letter for the page script and its value.
struct WireArgument {
  char kind;
  GVariant* value;  // floating
};

std::optional<WireArgument> EncodeArgument(const Variant& argument, const HandleIdOf& handleIdOf) {
  struct Visitor {
    const HandleIdOf& handleIdOf;
    std::optional<WireArgument> operator()(std::monostate) const { return WireArgument{'e', g_variant_new_int32(0)}; }
    std::optional<WireArgument> operator()(bool b) const { return WireArgument{'b', g_variant_new_int32(b ? 1 : 0)}; }
    std::optional<WireArgument> operator()(int32_t i) const { return WireArgument{'i', g_variant_new_int32(i)}; }
    std::optional<WireArgument> operator()(double d) const { return WireArgument{'d', g_variant_new_double(d)}; }
    std::optional<WireArgument> operator()(const Text& t) const { return WireArgument{'s', Utf8Value(t)}; }
    std::optional<WireArgument> operator()(const AutomationObject& o) const {
      if (o.IsEmpty()) return WireArgument{'e', g_variant_new_int32(0)};
      std::optional<int64_t> id = handleIdOf(o);
      if (!id) return std::nullopt;
      return WireArgument{'o', g_variant_new_int64(*id)};
    }
  };
  return std::visit(Visitor{handleIdOf}, argument.value);
}

std::string StringOf(JSCValue* value) {
  GCharPtr text(jsc_value_to_string(value));
  return text ? std::string(text.get()) : std::string();
}

double NonFinite(const std::string& text) {
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

GVariant* EncodeWrites(std::span<const QueuedWrite> writes) {
  GVariantBuilderPtr list(g_variant_builder_new(VariantType("a{sv}")));
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const QueuedWrite& w = writes[i];
    GVariantBuilderPtr fields(g_variant_builder_new(VariantType("a{sv}")));
    g_variant_builder_add(fields.get(), "{sv}", "collection", g_variant_new_int64(w.collection));
    g_variant_builder_add(fields.get(), "{sv}", "index", g_variant_new_int32(w.index));
    g_variant_builder_add(fields.get(), "{sv}", "option", g_variant_new_int32(w.option));
    g_variant_builder_add(fields.get(), "{sv}", "member", Utf8Value(w.member));
    g_variant_builder_add(fields.get(), "{sv}", "value", Utf8Value(w.value));
    g_variant_builder_add(list.get(), "{sv}", std::to_string(i).c_str(), g_variant_builder_end(fields.get()));
  }
  return g_variant_builder_end(list.get());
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

GVariant* EncodeRequest(const WireRequest& request, const HandleIdOf& handleIdOf) {
  GVariantBuilderPtr values(g_variant_builder_new(VariantType("a{sv}")));
  std::string kinds;
  for (size_t i = 0; i < request.args.size(); ++i) {
    std::optional<WireArgument> argument = EncodeArgument(request.args[i], handleIdOf);
    if (!argument) return nullptr;
    kinds += argument->kind;
    g_variant_builder_add(values.get(), "{sv}", std::to_string(i).c_str(), argument->value);
  }
  GVariantBuilderPtr dictionary(g_variant_builder_new(VariantType("a{sv}")));
  GVariantBuilder* b = dictionary.get();
  g_variant_builder_add(b, "{sv}", "op", g_variant_new_string(std::string(request.op).c_str()));
  g_variant_builder_add(b, "{sv}", "session", g_variant_new_string(std::string(request.session).c_str()));
  g_variant_builder_add(b, "{sv}", "generation", g_variant_new_int64(request.generation));
  g_variant_builder_add(b, "{sv}", "target", g_variant_new_int64(request.target));
  g_variant_builder_add(b, "{sv}", "name", Utf8Value(request.name));
  g_variant_builder_add(b, "{sv}", "kinds", g_variant_new_string(kinds.c_str()));
  g_variant_builder_add(b, "{sv}", "args", g_variant_builder_end(values.get()));
  g_variant_builder_add(b, "{sv}", "releases", g_variant_new_string(std::string(request.releases).c_str()));
  g_variant_builder_add(b, "{sv}", "writes", EncodeWrites(request.writes));
  return g_variant_builder_end(b);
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

std::optional<ItemReader::Rows> ParseItems(std::string_view rest, std::size_t memberCount, bool withLength) {
  // "0r", the number of items, the length when asked for, then records that each end with a zero byte: a presence mark
  // per item ("1" or "0"), then, for an item that is there, one value per member. Texts inside
  // never hold a zero byte.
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
  if (error != std::errc() || end != countText->data() + countText->size() || rows.count < 0) return std::nullopt;
  if (withLength) {
    std::optional<std::string_view> length = next();
    if (!length) return std::nullopt;
    rows.length = ItemValue(*length);
  }
  for (int32_t i = 0; i < rows.count; ++i) {
    std::optional<std::string_view> presence = next();
    if (!presence || (*presence != "1" && *presence != "0")) return std::nullopt;
    const bool present = *presence == "1";
    rows.present.push_back(present);
    for (std::size_t m = 0; m < memberCount; ++m) {
      if (!present) {
        rows.values.emplace_back();
        continue;
      }
      std::optional<std::string_view> record = next();
      if (!record) return std::nullopt;
      rows.values.push_back(ItemValue(*record));
    }
  }
  if (!rest.empty()) return std::nullopt;
  return rows;
}

std::optional<ItemReader::Rows> DecodeItems(JSCValue* reply, std::size_t memberCount, bool withLength) {
  if (reply == nullptr || !jsc_value_is_string(reply)) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(reply);
  if (bytes == nullptr) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::optional<ItemReader::Rows> rows = ParseItems(std::string_view(data != nullptr ? data : "", size), memberCount, withLength);
  g_bytes_unref(bytes);
  return rows;
}

}  // namespace vesperin
