/*
 * Checks how a crash's class name, ancestry and message are derived from a type_info and an object
 * pointer. ObjectClassNameOf and IsClassOrAncestor work from the type alone, while ExceptMessageOf
 * also reads the object. A null type or an empty message gives "Unknown", and WithFinalDot then
 * shapes the text into a sentence.
 */
#include "crash/process/exception_class.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

#include "crash/process/stackward_exception.h"

namespace palvetta {
namespace {

// Polymorphic but not derived from std::exception, so it has no what() to read.
struct TPlainThing {
  virtual ~TPlainThing() = default;
};

// A std::exception that is not the first base: its part lies behind another.
struct TSecondBase : TPlainThing, std::runtime_error {
  // The trailing "!!\t" lets the tests check both whitespace trimming and WithFinalDot's stripping
  // of punctuation.
  TSecondBase() : std::runtime_error("second base!!\t") {}
};

TEST(ExceptionClass, NamesAndAncestors) {
  EXPECT_EQ(ObjectClassNameOf(&typeid(std::out_of_range)), "std::out_of_range");
  EXPECT_EQ(ObjectClassNameOf(&typeid(TStackwardException)), "palvetta::TStackwardException");
  EXPECT_EQ(ObjectClassNameOf(&typeid(BcbTermination)), "BcbTermination");
  EXPECT_EQ(ObjectClassNameOf(nullptr), "Unknown");

  EXPECT_TRUE(IsClassOrAncestor(typeid(std::out_of_range), "std::logic_error"));
  EXPECT_TRUE(IsClassOrAncestor(typeid(std::out_of_range), "std::exception"));
  EXPECT_TRUE(IsClassOrAncestor(typeid(TStackwardException), "std::exception"));
  EXPECT_FALSE(IsClassOrAncestor(typeid(std::out_of_range), "std::runtime_error"));
  // std::runtime_error is the second base here, so the search must walk every base, not only the
  // first.
  EXPECT_TRUE(IsClassOrAncestor(typeid(TSecondBase), "std::runtime_error"));  // through a second base
  EXPECT_TRUE(IsClassOrAncestor(typeid(TSecondBase), "palvetta::(anonymous namespace)::TPlainThing"));
  EXPECT_FALSE(IsClassOrAncestor(typeid(int), "std::exception"));
}

TEST(ExceptionClass, Messages) {
  // The \x01 control character is dropped, so "index 7\x01 past" reads "index 7 past".
  const std::out_of_range outOfRange("index 7\x01 past the end");
  EXPECT_EQ(ExceptMessageOf(&outOfRange, &typeid(outOfRange)), "index 7 past the end");

  const TSecondBase second;
  EXPECT_EQ(ExceptMessageOf(&second, &typeid(second)), "second base!!");  // the tab goes
  EXPECT_EQ(WithFinalDot(ExceptMessageOf(&second, &typeid(second))), "second base.");

  // A message of only blanks and line breaks counts as empty and becomes "Unknown".
  const TStackwardException ours("  \r\n  ");
  EXPECT_EQ(ExceptMessageOf(&ours, &typeid(ours)), "Unknown");

  const TPlainThing plain;
  // A class without a message falls back to its full class name.
  EXPECT_EQ(ExceptMessageOf(&plain, &typeid(plain)), "palvetta::(anonymous namespace)::TPlainThing");
  const int number = 5;
  EXPECT_EQ(ExceptMessageOf(&number, &typeid(number)), "int");
  EXPECT_EQ(ExceptMessageOf(nullptr, nullptr), "Unknown");
  // Line breaks inside a message are kept.
  EXPECT_EQ(CleanExceptMessage("line 1\r\nline 2"), "line 1\r\nline 2");
}

TEST(ExceptionClass, WithFinalDot) {
  EXPECT_EQ(WithFinalDot("Done"), "Done.");
  // All trailing dots and exclamation marks go before a single dot is added.
  EXPECT_EQ(WithFinalDot("Done.!.!"), "Done.");
  EXPECT_EQ(WithFinalDot(""), ".");
}

}  // namespace
}  // namespace palvetta
