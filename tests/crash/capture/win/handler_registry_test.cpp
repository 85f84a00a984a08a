// The registered handlers' lists on their own: order, removal, the copy a walk runs on,
// the hidden exceptions' own lists and a handler that throws.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "crash/capture/win/handler_registry.h"

namespace palvetta {
namespace {

std::string gCalls;

void PlainAction(TExceptAction, const std::shared_ptr<TISWException>&, bool&) { gCalls += "plain "; }

struct TNamed {
  const char* Name;
};

void MethodAction(void* object, TExceptAction, const std::shared_ptr<TISWException>&, bool&) {
  gCalls += std::string(static_cast<TNamed*>(object)->Name) + " ";
}

void ThrowingAction(TExceptAction, const std::shared_ptr<TISWException>&, bool& handled) {
  gCalls += "throwing ";
  handled = true;
  throw std::runtime_error("a handler's own failure");
}

void RegisteringAction(TExceptAction, const std::shared_ptr<TISWException>&, bool&) {
  gCalls += "registering ";
  AddActionHandler(&PlainAction, stDontSync);
}

void PlainException(const std::shared_ptr<TISWException>&, bool&) { gCalls += "exception "; }
void HiddenException(const std::shared_ptr<TISWException>&, bool&) { gCalls += "hidden "; }

template <class TRoutine>
const void* Address(TRoutine routine) {
  return reinterpret_cast<const void*>(routine);
}

// The calls one pass of the event on this thread makes.
std::string Offer(THandlerEvent event, bool* handled = nullptr) {
  gCalls.clear();
  TFireHandlersParams params;
  params.EventType = event;
  params.Action = eaHelp;
  InvokeHandlerArray(params);
  if (handled) *handled = params.Handled;
  return gCalls;
}

class HandlerRegistryTest : public testing::Test {
 protected:
  void TearDown() override {
    const void* registered[] = {Address(&PlainAction),    Address(&ThrowingAction),  Address(&RegisteringAction),
                                Address(&PlainException), Address(&HiddenException), &FFirst, &FSecond};
    for (const void* handler : registered) RemoveHandlers(handler);
  }

  TNamed FFirst{"first"};
  TNamed FSecond{"second"};
};

TEST_F(HandlerRegistryTest, MethodsRunBeforePlainRoutinesAndRemovalTakesARoutineOrAnObject) {
  AddActionHandler(&PlainAction, stDontSync);
  AddActionHandler(&MethodAction, &FFirst, stDontSync);
  AddActionHandler(&MethodAction, &FSecond, stDontSync);
  EXPECT_EQ(Offer(heAction), "first second plain ");
  RemoveHandlers(&FFirst);
  EXPECT_EQ(Offer(heAction), "second plain ");
  RemoveHandlers(Address(&PlainAction));
  EXPECT_EQ(Offer(heAction), "second ");
  RemoveHandlers(&FSecond);
  EXPECT_FALSE(HasHandlers(heAction));
  EXPECT_EQ(Offer(heAction), "");
}

TEST_F(HandlerRegistryTest, AWalkRunsOnTheListsAsTheyWereAndAThrowingHandlerChangesNothing) {
  AddActionHandler(&RegisteringAction, stDontSync);
  AddActionHandler(&ThrowingAction, stDontSync);
  bool handled = true;
  // The routine registered during the walk is not part of it; the throw's "handled" does
  // not count, so the walk does not stop there.
  EXPECT_EQ(Offer(heAction, &handled), "registering throwing ");
  EXPECT_FALSE(handled);
  EXPECT_EQ(Offer(heAction), "registering throwing plain ");
}

TEST_F(HandlerRegistryTest, HiddenExceptionsHaveTheirOwnHandlers) {
  AddExceptHandler(&PlainException, stDontSync, epNotHandledYet);
  AddExceptHandler(&HiddenException, stDontSync, epNotHandledYet, true);
  EXPECT_EQ(Offer(heException), "exception ");
  EXPECT_EQ(Offer(heHiddenException), "hidden ");
  EXPECT_FALSE(HasHandlers(heAction));
}

}  // namespace
}  // namespace palvetta
