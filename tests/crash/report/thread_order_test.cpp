#include "crash/report/thread_order.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(ReportThreadOrder, ExceptionThreadThenMainThenTheOthers) {
  const std::vector<uint32_t> listed = {10, 20, 30, 40};
  const struct {
    bool Frozen;
    uint32_t Crashed;
    uint32_t Main;
    bool ListAll;
    std::vector<uint32_t> Order;
  } cases[] = {
      {false, 30, 10, true, {30, 10, 20, 40}},
      {false, 10, 10, true, {10, 20, 30, 40}},  // a crash of the main thread: once
      {false, 30, 10, false, {30}},  // the crashed thread alone, without the main thread
      {false, 10, 10, false, {10}},
      {true, 30, 10, true, {10, 20, 30, 40}},   // a freeze: the main thread, then all others
      {true, 30, 10, false, {10}},
      {false, 99, 10, true, {99, 10, 20, 30, 40}},  // a thread the system no longer lists
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportThreadOrder(c.Frozen, c.Crashed, c.Main, c.ListAll, listed), c.Order)
        << c.Frozen << " " << c.Crashed << " " << c.ListAll;
  }
}

}  // namespace
}  // namespace palvetta
