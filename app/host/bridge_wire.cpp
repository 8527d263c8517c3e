/*
 * Converts between automation Variants and the page script's wire format. EncodeRequest builds one
 * a{sv} dictionary per round trip. Each argument sits in "args" under its decimal index, and its
 * kind letter sits at the same position in the "kinds" string. DecodeReply reads the page's answer
 * as an array of status, kind letter and value. Texts cross as UTF-8 through the program's
 * code-page conversion.
 */
#include "app/host/bridge_wire.h"

#include <cmath>
#include <limits>
#include <string>

#include "text/code_page.h"

namespace vesperin {
namespace {

// A GVariant type string is itself a valid GVariantType pointer, which is what G_VARIANT_TYPE
// relies on.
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

// Kind letters: e for empty, b for bool, i for int32, d for double, s for text and o for a page
// handle id. Empty values and empty objects both go as e with a zero. An object with no handle id
// here gives nullopt, and that fails the whole request.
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

GObjectPtr<JSCValue> Element(JSCValue* array, unsigned index) {
  return GObjectPtr<JSCValue>(jsc_value_object_get_property_at_index(array, index));
}

std::string StringOf(JSCValue* value) {
  GCharPtr text(jsc_value_to_string(value));
  return text ? std::string(text.get()) : std::string();
}

// Non-finite doubles travel as their script text under kind x; any text other than the two
// infinities reads as NaN.
double NonFinite(const std::string& text) {
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

GVariant* EncodeRequest(const WireRequest& request, const HandleIdOf& handleIdOf) {
  GVariantBuilderPtr values(g_variant_builder_new(VariantType("a{sv}")));
  std::string kinds;
  for (size_t i = 0; i < request.args.size(); ++i) {
    std::optional<WireArgument> argument = EncodeArgument(request.args[i], handleIdOf);
    // nullptr means the request cannot be sent; the values added so far are freed along with the
    // builder.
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
  return g_variant_builder_end(b);
}

WireReply DecodeReply(JSCValue* reply) {
  WireReply result;
  // A reply that is not an array, has a non-number status, or has a code outside 0 to kNoRuntime
  // returns the default WireReply; only kDone goes on to read a value.
  if (reply == nullptr || !jsc_value_is_array(reply)) return result;
  GObjectPtr<JSCValue> status = Element(reply, 0);
  if (!jsc_value_is_number(status.get())) return result;
  int32_t code = jsc_value_to_int32(status.get());
  if (code < 0 || code > static_cast<int32_t>(ReplyStatus::kNoRuntime)) return result;
  result.status = static_cast<ReplyStatus>(code);
  if (result.status != ReplyStatus::kDone) return result;

  std::string kind = StringOf(Element(reply, 1).get());
  GObjectPtr<JSCValue> value = Element(reply, 2);
  if (kind == "e") {
    result.value = Variant();
  } else if (kind == "b") {
    result.value = Variant(static_cast<bool>(jsc_value_to_boolean(value.get())));
  } else if (kind == "i") {
    result.value = Variant(static_cast<int32_t>(jsc_value_to_int32(value.get())));
  } else if (kind == "d") {
    result.value = Variant(jsc_value_to_double(value.get()));
  } else if (kind == "x") {
    result.value = Variant(NonFinite(StringOf(value.get())));
  } else if (kind == "s") {
    result.value = Variant(FromUtf8(StringOf(value.get())));
  } else if (kind == "o") {
    // Handle ids are whole numbers that a double holds exactly; anything else is no handle.
    const double id = jsc_value_to_double(value.get());
    // 0x1p53 is 2^53. For example, 12.0 becomes handle 12, while 12.5, -1 or NaN (which fails
    // every comparison) mark the reply unreadable.
    if (id >= 0 && id <= 0x1p53 && id == std::floor(id)) result.handleId = static_cast<int64_t>(id);
    else result.status = ReplyStatus::kUnreadable;
  } else {
    result.status = ReplyStatus::kUnreadable;
  }
  return result;
}

}  // namespace vesperin
