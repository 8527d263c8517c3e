/*
 * Turns each page operation into one request through the script channel and settles the page's
 * reply into a variant, a new handle or a failure. Each request carries the session id, the live
 * generation and the ids released since the last request. Unless held, it also carries the queued
 * label writes; both lists are cleared only once the request has encoded. Replies are settled
 * against the generation of the ref they were made for, so a handle id from the page becomes a
 * PageObject of that generation. A reply saying the page's session or runtime is gone advances the
 * generation only while it still matches.
 */
#include "browser/bridge_session.h"

#include <atomic>

#include "browser/bridge_page_object.h"
#include "bridge_scripts.h"
#include "text/debug_log.h"

namespace vesperin {
namespace {

constexpr const char* kWorldName = "vesperin-bridge";

std::string NextSessionId() {
  // The static atomic counter gives each session in the process its own id, starting at "1".
  static std::atomic<uint64_t> counter{0};
  return std::to_string(++counter);
}

// Ids {3, 7} join as "3,7"; no ids give an empty text.
std::string JoinIds(const std::vector<int64_t>& ids) {
  std::string joined;
  for (int64_t id : ids) {
    if (!joined.empty()) joined += ',';
    joined += std::to_string(id);
  }
  return joined;
}

GVariant* EmptyDictionary() {
  // An empty a{sv} dictionary, the shape Call takes its arguments in.
  return g_variant_new_array(reinterpret_cast<const GVariantType*>("{sv}"), nullptr, 0);
}

// Each step as "p" (a write), "t" (typing) or "i" (a read or call: the page does whichever
// the member takes), its member, its number of arguments, the earlier steps it acts on and
// takes its last argument from (-1 for none), and the arguments.
void AppendStepArguments(std::vector<Variant>& args, std::span<const MemberStep> steps) {
  for (const MemberStep& step : steps) {
    const char* kind = step.kind == MemberStep::Kind::kWrite ? "p" : step.kind == MemberStep::Kind::kType ? "t" : "i";
    args.emplace_back(Text(kind));
    args.emplace_back(Text(step.name));
    args.emplace_back(static_cast<int32_t>(step.args.size()));
    args.emplace_back(static_cast<int32_t>(step.on));
    args.emplace_back(static_cast<int32_t>(step.lastArgumentFrom));
    // Each step takes five header values plus its arguments: a step with two arguments fills seven
    // entries.
    args.insert(args.end(), step.args.begin(), step.args.end());
  }
}

std::size_t StepsAtStop(const ItemStop* stop) { return stop != nullptr ? stop->steps.size() : 0; }

}  // namespace

BridgeSession::BridgeSession(WebKitWebView* view) : channel_(view, kWorldName), sessionId_(NextSessionId()) {}

BridgeSession::~BridgeSession() = default;

std::optional<int64_t> BridgeSession::HandleIdOf(const AutomationObject& object) const {
  // Only PageObjects can cross to the page as handles; any other object gives nullopt.
  const auto* page = dynamic_cast<const PageObject*>(object.get());
  if (page == nullptr) return std::nullopt;
  std::optional<PageRef> ref = page->RefIn(*this);
  // A handle from another session or an older generation is refused as well.
  if (!ref || !Owns(*ref)) return std::nullopt;
  return ref->id;
}

GObjectPtr<JSCValue> BridgeSession::Send(std::string_view op, int64_t target, std::string_view name,
                                         std::span<const Variant> args, QueuedWrites queued) {
  // When the channel is not ready nothing is encoded, so releases and writes stay queued for a
  // later request.
  if (!channel_.Ready()) return nullptr;
  const std::string releases = JoinIds(releases_);
  const std::span<const QueuedWrite> writes =
      queued == QueuedWrites::kSend ? std::span<const QueuedWrite>(writes_) : std::span<const QueuedWrite>();
  WireRequest request{op, sessionId_, static_cast<int64_t>(generation_), target, name, args, releases, writes};
  GVariant* arguments = EncodeRequest(request, [this](const AutomationObject& o) { return HandleIdOf(o); });
  if (arguments == nullptr) DebugLog("bridge: an argument of %s cannot cross to the page", std::string(op).c_str());
  // Encoding failed, so the queued releases and writes also stay for the next request.
  if (arguments == nullptr) return nullptr;
  // The lists are cleared once they are in an encoded request, whether or not an answer then
  // comes.
  releases_.clear();
  if (queued == QueuedWrites::kSend) writes_.clear();
  // Counts every request handed to the channel, including those that get no answer.
  ++*serial_;
  return channel_.Call(bridge_scripts::kRequest, arguments);
}

std::optional<WireReply> BridgeSession::Exchange(std::string_view op, int64_t target, std::string_view name,
                                                 std::span<const Variant> args) {
  GObjectPtr<JSCValue> answer = Send(op, target, name, args);
  if (answer == nullptr) return std::nullopt;
  return DecodeReply(answer.get());
}

AutomationObject BridgeSession::ObjectOf(const PageRef& ref) {
  // weak_from_this needs this session to be owned by a shared_ptr; the handle shares only the
  // serial counter.
  return AutomationObject(std::make_shared<PageObject>(weak_from_this(), serial_, ref));
}

std::optional<Variant> BridgeSession::Settle(const std::optional<WireReply>& reply, uint64_t generation) {
  if (!reply) return std::nullopt;
  if (reply->status == ReplyStatus::kUnreadable) DebugLog("bridge: the page's reply could not be read");
  switch (reply->status) {
    case ReplyStatus::kDone:
      // A handle id means the page stored the value in its table, so it comes back as an object of
      // the reply's generation.
      if (reply->handleId) {
        return Variant(ObjectOf(PageRef{generation, *reply->handleId}));
      }
      return reply->value;
    case ReplyStatus::kNoSession:
    case ReplyStatus::kNoRuntime:
      // The page we knew is gone (a navigation whose notice has not come yet).
      if (generation == generation_) OnNavigation();
      return std::nullopt;
    case ReplyStatus::kFailed:
    case ReplyStatus::kUnreadable:
      break;
  }
  return std::nullopt;
}

bool BridgeSession::Install() {
  GObjectPtr<JSCValue> answer = channel_.Call(bridge_scripts::kInstall, EmptyDictionary());
  // Installation counts only when the script answers a boolean true.
  return answer != nullptr && jsc_value_is_boolean(answer.get()) && jsc_value_to_boolean(answer.get());
}

std::optional<Variant> BridgeSession::OpenDocument() {
  // At most two tries: a first kNoRuntime installs the script and retries once; a second
  // kNoRuntime ends the loop with nullopt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Captured before the exchange, since settling may advance generation_.
    const uint64_t generation = generation_;
    std::optional<WireReply> reply = Exchange("open", 0, {}, {});
    if (!reply || reply->status != ReplyStatus::kNoRuntime) return Settle(reply, generation);
    // A document without the page script: a new one, whatever handles we still hold.
    if (generation == generation_) OnNavigation();
    if (!Install()) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Variant> BridgeSession::Invoke(const PageRef& target, std::string_view name,
                                             std::span<const Variant> args) {
  // A stale ref fails without a round trip.
  if (!Owns(target)) return std::nullopt;
  return Settle(Exchange("invoke", target.id, name, args), target.generation);
}

bool BridgeSession::Put(const PageRef& target, std::string_view name, const Variant& value) {
  if (!Owns(target)) return false;
  std::optional<Variant> done = Settle(Exchange("put", target.id, name, std::span<const Variant>(&value, 1)),
                                       target.generation);
  // Any settled value counts as success, including an empty variant.
  return done.has_value();
}

std::vector<std::optional<Variant>> BridgeSession::RunSteps(const PageRef& target,
                                                            std::span<const MemberStep> steps) {
  std::vector<std::optional<Variant>> results(steps.size());
  // No steps means no request and an empty result vector.
  if (!Owns(target) || steps.empty()) return results;
  std::vector<Variant> args;
  AppendStepArguments(args, steps);
  const uint64_t generation = target.generation;
  GObjectPtr<JSCValue> answer = Send("steps", target.id, {}, args);
  if (answer == nullptr) return results;
  std::optional<std::vector<WireReply>> replies = DecodeSteps(answer.get(), steps.size());
  if (!replies) {
    // A reply not shaped as step results may be a plain status reply; settling it lets kNoSession
    // or kNoRuntime advance the generation.
    Settle(DecodeReply(answer.get()), generation);  // a page that went away
    return results;
  }
  return SettleSteps(*replies, generation);
}

std::vector<std::optional<Variant>> BridgeSession::SettleSteps(const std::vector<WireReply>& replies,
                                                               uint64_t generation) {
  std::vector<std::optional<Variant>> results;
  results.reserve(replies.size());
  // Each step is settled on its own, so each can yield its own handle.
  for (const WireReply& reply : replies) results.push_back(Settle(reply, generation));
  return results;
}

void BridgeSession::Release(const PageRef& target) {
  // Stale refs are ignored because the old page's table no longer exists.
  if (Owns(target)) releases_.push_back(target.id);
}

std::vector<Variant> BridgeSession::ItemsArguments(int32_t first, int32_t count, bool withLength,
                                                   const ItemKind* kind, const ItemStop* stop,
                                                   std::span<const std::string_view> members) const {
  // The kind as one text: "L" (lowered) or "E" (exact), then its names separated by commas.
  Text kindText;
  if (kind != nullptr) {
    kindText = kind->lowered ? "L" : "E";
    // A lowered kind with types {"a", "b"} becomes "La,b".
    for (std::size_t i = 0; i < kind->types.size(); ++i) kindText += (i > 0 ? "," : "") + Text(kind->types[i]);
  }
  // No stop: position 0, which no item has.
  const ItemStop none;
  if (stop == nullptr) stop = &none;
  // The key tests as one text: each a member's place among the members, or "p" for the position.
  Text keyTests;
  for (std::size_t i = 0; i < stop->keyTests.size(); ++i) {
    const int32_t test = stop->keyTests[i];
    // Key tests {2, kPositionTest} become "2,p".
    keyTests += (i > 0 ? "," : "") + (test == ItemStop::kPositionTest ? Text("p") : Text(std::to_string(test)));
  }
  // Ten values in a fixed order come first, then the member names, then the stop's steps in the
  // step layout.
  std::vector<Variant> args{Variant(first),         Variant(count),          Variant(withLength),
                            Variant(kindText),      Variant(stop->counted),  Variant(stop->position),
                            Variant(keyTests),      Variant(Text(stop->key)), Variant(stop->keyPosition),
                            Variant(static_cast<int32_t>(members.size()))};
  for (std::string_view member : members) args.emplace_back(Text(member));
  AppendStepArguments(args, stop->steps);
  return args;
}

void BridgeSession::TakeStop(ItemReader::Rows& rows, const ItemsStopReply& stop, uint64_t generation) {
  // A negative stopRow means the run stopped at no item, so no handle is made.
  if (rows.stopRow < 0) return;
  rows.stopElement = ObjectOf(PageRef{generation, stop.handleId});
  if (stop.steps) rows.stopStepResults = SettleSteps(*stop.steps, generation);
}

std::optional<ItemReader::Rows> BridgeSession::ReadItems(const PageRef& collection, int32_t first, int32_t count,
                                                         std::span<const std::string_view> members,
                                                         bool withLength, const ItemKind* kind, const ItemStop* stop) {
  if (!Owns(collection)) return std::nullopt;
  GObjectPtr<JSCValue> answer = Send(
      "items", collection.id, {}, ItemsArguments(first, count, withLength, kind, stop, members), QueuedWrites::kHold);
  if (answer == nullptr) return std::nullopt;
  ItemsStopReply stopReply;
  std::optional<ItemReader::Rows> rows =
      DecodeItems(answer.get(), ItemsShape{members.size(), withLength, count, StepsAtStop(stop)}, &stopReply);
  if (rows) {
    TakeStop(*rows, stopReply, collection.generation);
  } else {
    // An id the page stored before the reply broke.
    if (stopReply.handleId != 0) releases_.push_back(stopReply.handleId);
    Settle(DecodeReply(answer.get()), collection.generation);  // a page that went away
  }
  return rows;
}

std::optional<ItemReader::CollectionRun> BridgeSession::ReadCollection(const PageRef& target, std::string_view method,
                                                                       TextView argument, int32_t count,
                                                                       std::span<const std::string_view> members,
                                                                       const ItemKind* kind, const ItemStop* stop) {
  if (!Owns(target)) return std::nullopt;
  std::vector<Variant> args{Variant(Text(method)), Variant(Text(argument))};
  // The method and its argument come first, then the items arguments with first 0 and the length
  // always requested.
  for (Variant& rest : ItemsArguments(0, count, true, kind, stop, members)) args.push_back(std::move(rest));
  const uint64_t generation = target.generation;
  GObjectPtr<JSCValue> answer = Send("collect", target.id, {}, args, QueuedWrites::kHold);
  if (answer == nullptr) return std::nullopt;
  std::optional<CollectedItems> collected =
      DecodeCollected(answer.get(), ItemsShape{members.size(), true, count, StepsAtStop(stop)});
  if (!collected) {
    Settle(DecodeReply(answer.get()), generation);
    return std::nullopt;
  }
  // The stop's id is released unless rows came with a stop row, in which case TakeStop turns it
  // into a handle.
  if (collected->stop.handleId != 0 && !(collected->rows && collected->rows->stopRow >= 0)) {
    releases_.push_back(collected->stop.handleId);
  }
  ItemReader::CollectionRun run;
  // With no collection id the run comes back empty: no collection and no rows.
  if (collected->collectionId) {
    run.collection = ObjectOf(PageRef{generation, *collected->collectionId});
    run.rows = std::move(collected->rows);
    if (run.rows) TakeStop(*run.rows, collected->stop, generation);
  }
  return run;
}

void BridgeSession::QueueWrite(const PageRef& collection, int32_t index, int32_t option, std::string_view member,
                               const Text& value) {
  if (!Owns(collection)) return;
  // The write keeps only the collection's id, without its generation; OnNavigation drops every
  // write still queued.
  writes_.push_back({collection.id, index, option, std::string(member), value});
  // Labels go in batches: the page lays itself out again after each batch before it answers,
  // and one batch of every label of a large page could outlast the channel's bound.
  if (writes_.size() >= kWritesPerRequest) FlushWrites();
}

void BridgeSession::FlushWrites() {
  if (writes_.empty()) return;
  // Only the writes the walk itself queued: what it read ahead stays as good as it was.
  const uint64_t serial = *serial_;
  // Sent with the default kSend, so the queued writes and pending releases go out; the reply is
  // not examined.
  Exchange("flush", 0, {}, {});
  *serial_ = serial;
}

void BridgeSession::OnNavigation() {
  // Every older ref now fails Owns, and releases and writes aimed at the old table are dropped.
  ++generation_;
  releases_.clear();
  writes_.clear();
  channel_.ForgetUnanswered();
}

std::optional<int32_t> BridgeSession::TableSize() {
  const uint64_t generation = generation_;
  std::optional<Variant> size = Settle(Exchange("size", 0, {}, {}), generation);
  // A reply that is not a 32-bit integer gives nullopt.
  if (!size || !size->Is<int32_t>()) return std::nullopt;
  return *size->As<int32_t>();
}

void BridgeSession::Close() {
  // Carries no releases or writes, and is posted without waiting; the resolver refuses every
  // object, but there are no arguments to resolve.
  WireRequest request{"close", sessionId_, static_cast<int64_t>(generation_), 0, {}, {}, {}};
  GVariant* arguments = EncodeRequest(request, [](const AutomationObject&) { return std::nullopt; });
  if (arguments != nullptr) channel_.Post(bridge_scripts::kRequest, arguments);
}

}  // namespace vesperin
