// Page tests that run twice, with the walks reading ahead and with every read a live one:
// what the page library returns must be the same both ways.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "page/collection_walk.h"
#include "page_test.h"

namespace vesperin::testing {

class ReadAheadPageTest : public PageTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetReadAhead(GetParam());
  }
  void TearDown() override { SetReadAhead(true); }
};

inline std::string ReadAheadName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "ReadAhead" : "LiveReads";
}

}  // namespace vesperin::testing
