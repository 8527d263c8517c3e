// The fill_form example against a loopback page: it fills the form, clicks its button and
// prints the page that answered, whose address carries what was filled in.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "loopback_server.h"

namespace vesperin::testing {
namespace {

struct ExampleRun {
  int status = -1;
  std::string out;
  std::string err;
};

ExampleRun RunExample(std::vector<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>(VESPERIN_FILL_FORM)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  ExampleRun run;
  if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &run.status,
                   nullptr)) {
    run.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
  }
  run.out = out != nullptr ? out : "";
  run.err = err != nullptr ? err : "";
  g_free(out);
  g_free(err);
  return run;
}

const char* kForm =
    "<html><body><form action='/answer' method='get'>"
    "<input type='text' name='who'><input type='submit' name='send' value='Send'>"
    "</form></body></html>";

TEST(FillFormExample, FillsTheFormClicksTheButtonAndPrintsTheAnswer) {
  // The query holds what was filled in (and the button clicked, when the click submits it).
  const std::string answer = "<html><body><p>Hello, Vesperin Page</p></body></html>";
  LoopbackServer server(
      {{"/form", kForm}, {"/answer?who=Vesperin+Page", answer}, {"/answer?who=Vesperin+Page&send=Send", answer}});
  const ExampleRun run = RunExample({server.Url("/form"), "who", "Vesperin Page", "send"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Hello, Vesperin Page\n") << run.err;
}

TEST(FillFormExample, SaysSoWhenThePageHasNoSuchBox) {
  LoopbackServer server(std::map<std::string, std::string>{{"/form", kForm}});
  const ExampleRun run = RunExample({server.Url("/form"), "nobody", "x", "send"});
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("no text box nobody"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vesperin::testing
