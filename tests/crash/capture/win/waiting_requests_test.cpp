// The waiting requests' table: a way out takes the requests still waiting, oldest first
// and once each, never one that the exception thread or its own thread took; a stale
// copy of a request from the pipe never takes the place of a newer one. Requests a way
// out took stay taken: their threads would wait for the process's end.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "crash/capture/win/exception_request.h"
#include "crash/capture/win/waiting_requests.h"

namespace palvetta {
namespace {

std::vector<const TExceptionRequest*> TakeAll() {
  const TExceptionRequest* taken[kMostWaitingRequests];
  const size_t count = TakeAllWaitingRequests(taken, kMostWaitingRequests);
  return {taken, taken + count};
}

TEST(WaitingRequests, AWayOutTakesThoseStillWaitingOldestFirstAndOnce) {
  TExceptionRequest first{}, second{}, third{}, fourth{};
  for (TExceptionRequest* request : {&first, &second, &third}) EnterWaitingRequest(*request);
  // The exception thread takes the first from the pipe, deals with it and releases its
  // thread, whose place the fourth then takes: ahead of the second's and the third's.
  const TExceptionRequest firstCopy = first;
  ASSERT_TRUE(TakeWaitingRequest(firstCopy));
  EXPECT_FALSE(LeaveWaitingRequest(first, true));
  EXPECT_EQ(first.WaitTicket, 0u);
  EnterWaitingRequest(fourth);
  ASSERT_EQ(fourth.WaitSlot, firstCopy.WaitSlot);

  EXPECT_EQ(TakeAll(), (std::vector<const TExceptionRequest*>{&second, &third, &fourth}));
  EXPECT_TRUE(TakeAll().empty());
  // The exception thread, coming to the second's copy later, leaves it to the way out.
  const TExceptionRequest secondCopy = second;
  EXPECT_FALSE(TakeWaitingRequest(secondCopy));
}

TEST(WaitingRequests, AThreadTakesItsOwnBackWhenNobodyCameToIt) {
  TExceptionRequest request{};
  EnterWaitingRequest(request);
  const TExceptionRequest staleCopy = request;
  // The exception thread ended before it came to the request: its thread processes it.
  EXPECT_TRUE(LeaveWaitingRequest(request, false));
  EXPECT_EQ(request.WaitTicket, 0u);

  // A newer request in the freed place is not the stale copy's.
  TExceptionRequest newer{};
  EnterWaitingRequest(newer);
  EXPECT_FALSE(TakeWaitingRequest(staleCopy));
  EXPECT_EQ(TakeAll(), std::vector<const TExceptionRequest*>{&newer});
}

TEST(WaitingRequests, ARequestWithoutTicketIsTheExceptionThreadsAndNoWayOutsToTake) {
  TExceptionRequest unentered{};
  EXPECT_TRUE(TakeWaitingRequest(unentered));
  EXPECT_TRUE(TakeAll().empty());
}

}  // namespace
}  // namespace palvetta
