#include "crash/capture/win/waiting_requests.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "crash/capture/win/exception_request.h"

namespace palvetta {
namespace {

// A place's word: 0 while free, else the ticket and the state in its low bits. A ticket
// is never used twice, so a stale copy of a request never takes a newer one's place.
enum TWaitState : uint64_t {
  wsEntering = 0,  // the record is being put in
  wsWaiting = 1,
  wsTaken = 2,     // the exception thread or the crashed thread itself processes it
  wsTakenByEnd = 3,  // a way out of the process makes its report
};
constexpr int kStateBits = 2;
constexpr uint64_t kStateMask = (uint64_t{1} << kStateBits) - 1;

struct TWaitPlace {
  std::atomic<uint64_t> Word{0};
  std::atomic<const TExceptionRequest*> Request{nullptr};
};

TWaitPlace gPlaces[kMostWaitingRequests];
std::atomic<uint64_t> gLastTicket{0};

uint64_t WordOf(uint64_t ticket, TWaitState state) noexcept { return (ticket << kStateBits) | state; }

// Moves the request's place from one state to another; false when it is not in the first.
bool Move(const TExceptionRequest& request, TWaitState from, TWaitState to) noexcept {
  uint64_t expected = WordOf(request.WaitTicket, from);
  return gPlaces[request.WaitSlot].Word.compare_exchange_strong(expected, WordOf(request.WaitTicket, to));
}

[[noreturn]] void AwaitProcessEnd() noexcept {
  while (true) Sleep(INFINITE);
}

}  // namespace

void EnterWaitingRequest(TExceptionRequest& request) noexcept {
  request.WaitTicket = 0;
  const uint64_t ticket = ++gLastTicket;
  for (uint32_t slot = 0; slot < kMostWaitingRequests; ++slot) {
    uint64_t free = 0;
    if (!gPlaces[slot].Word.compare_exchange_strong(free, WordOf(ticket, wsEntering))) continue;
    gPlaces[slot].Request.store(&request);
    request.WaitTicket = ticket;
    request.WaitSlot = slot;
    gPlaces[slot].Word.store(WordOf(ticket, wsWaiting));
    return;
  }
}

bool TakeWaitingRequest(const TExceptionRequest& request) noexcept {
  if (request.WaitTicket == 0 || request.WaitSlot >= kMostWaitingRequests) return true;
  return Move(request, wsWaiting, wsTaken);
}

bool LeaveWaitingRequest(TExceptionRequest& request, bool dealtWith) noexcept {
  if (request.WaitTicket == 0) return !dealtWith;
  TWaitPlace& place = gPlaces[request.WaitSlot];
  // Still waiting when the exception thread is gone, or done without making it: no way
  // out may take it any more.
  Move(request, wsWaiting, wsTaken);
  if (place.Word.load() == WordOf(request.WaitTicket, wsTakenByEnd)) AwaitProcessEnd();
  place.Request.store(nullptr);
  place.Word.store(0);
  request.WaitTicket = 0;
  // An exception thread that ended before it was done leaves the request to its thread,
  // as one that never came to it.
  return !dealtWith;
}

size_t TakeAllWaitingRequests(const TExceptionRequest** taken, size_t capacity) noexcept {
  size_t count = 0;
  uint64_t after = 0;  // the ticket taken last
  while (count < capacity) {
    // The oldest waiting request after the one taken last.
    uint32_t oldest = kMostWaitingRequests;
    uint64_t oldestWord = 0;
    for (uint32_t slot = 0; slot < kMostWaitingRequests; ++slot) {
      const uint64_t word = gPlaces[slot].Word.load();
      if ((word & kStateMask) != wsWaiting || (word >> kStateBits) <= after) continue;
      if (oldest == kMostWaitingRequests || word < oldestWord) {
        oldest = slot;
        oldestWord = word;
      }
    }
    if (oldest == kMostWaitingRequests) break;
    after = oldestWord >> kStateBits;
    uint64_t expected = oldestWord;
    if (!gPlaces[oldest].Word.compare_exchange_strong(expected, WordOf(after, wsTakenByEnd))) continue;
    taken[count++] = gPlaces[oldest].Request.load();
  }
  return count;
}

}  // namespace palvetta
