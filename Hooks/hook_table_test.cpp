#include "Hooks/hook_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hooks {
namespace {

std::vector<std::string>* g_calls;
void* g_seen_object;

template <int Tag>
void Record() {
  g_calls->push_back("cb" + std::to_string(Tag));
}

template <int Tag>
void RecordObject(void* object) {
  g_seen_object = object;
  g_calls->push_back("obj" + std::to_string(Tag));
}

class HookTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls_;
    table_.Clear();
  }
  void* Cb(void (*f)()) { return reinterpret_cast<void*>(f); }
  void* Cb(void (*f)(void*)) { return reinterpret_cast<void*>(f); }

  HookTable table_;
  std::vector<std::string> calls_;
};

TEST_F(HookTableTest, CallsOnlyThePointsCallbacksInRegistrationOrderDuplicatesIncluded) {
  table_.Add(1, Cb(Record<1>));
  table_.Add(2, Cb(Record<2>));
  table_.Add(1, Cb(Record<3>));
  table_.Add(1, Cb(Record<1>));
  table_.Add(9, Cb(Record<9>));  // no site dispatches 9: takes an entry, never runs
  table_.Add(0, Cb(Record<0>));

  RunCallbacks(table_, 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"cb1", "cb3", "cb1"}));
  calls_.clear();
  RunCallbacks(table_, 2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"cb2"}));
  EXPECT_EQ(table_.entry(4).point, 9);
  EXPECT_EQ(table_.entry(6).callback, nullptr);
}

TEST_F(HookTableTest, TheThousandAndFirstRegistrationIsDropped) {
  for (int i = 0; i < kHookTableSize - 1; ++i) table_.Add(3, Cb(Record<1>));
  table_.Add(3, Cb(Record<2>));  // the 1000th: kept
  table_.Add(3, Cb(Record<3>));  // the 1001st: dropped
  table_.Add(4, Cb(Record<4>));  // dropped too, whatever its point

  RunCallbacks(table_, 3);
  ASSERT_EQ(calls_.size(), static_cast<size_t>(kHookTableSize));
  EXPECT_EQ(calls_.back(), "cb2");
  calls_.clear();
  RunCallbacks(table_, 4);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(HookTableTest, ClearFreesEveryEntry) {
  table_.Add(1, Cb(Record<1>));
  table_.Clear();
  RunCallbacks(table_, 1);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(table_.entry(0).callback, nullptr);
}

TEST_F(HookTableTest, DispatchOrderAtEachKindOfSite) {
  table_.Add(4, Cb(Record<4>));
  table_.Add(5, Cb(Record<5>));
  table_.Add(6, Cb(Record<6>));
  table_.Add(1, Cb(Record<1>));
  table_.Add(8, Cb(RecordObject<8>));
  table_.Add(4, Cb(Record<40>));
  auto routine = [this] {
    calls_.push_back("routine");
    return 77;
  };

  EXPECT_EQ(CallbacksThenRoutine(table_, 1, routine), 77);
  EXPECT_EQ(calls_, (std::vector<std::string>{"cb1", "routine"}));

  calls_.clear();
  AroundRoutine(table_, routine);
  EXPECT_EQ(calls_, (std::vector<std::string>{"cb4", "cb40", "routine", "cb5"}));

  calls_.clear();
  RoutineThenCallbacks(table_, 6, routine);
  EXPECT_EQ(calls_, (std::vector<std::string>{"routine", "cb6"}));

  calls_.clear();
  int object = 0;
  RoutineThenObjectCallbacks(table_, &object, routine);
  EXPECT_EQ(calls_, (std::vector<std::string>{"routine", "obj8"}));
  EXPECT_EQ(g_seen_object, &object);
}

}  // namespace
}  // namespace hooks
