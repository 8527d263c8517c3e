// The harvest benchmark on the fake host: fetch and match as in the program, appends into a
// plain string.
#include "tests/spider/fake_host.h"
#include "tests/spider/harvest_bench.h"

int main() {
  vesperin::testing::FakeHost host;
  return vesperin::testing::RunHarvestBench(host, "fake (no display)");
}
