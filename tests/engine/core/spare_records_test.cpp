// The spare-record pool behind routines and tweens: what it keeps (only records no one else holds, only as
// many as it has room for), that a kept record comes back reset, and that it makes the first ones at once.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/spare_records.h"

namespace engine {
namespace {

struct Record {
    int32_t value = 0;
    std::string name;
};

void ResetValue(Record& record) {
    record.value = 0;
}

TEST(SpareRecords, MakesTheFirstRecordsAtOnceUpToItsRoom) {
    EXPECT_EQ(SpareRecords<Record>(4, 16).Count(), 4u);
    EXPECT_EQ(SpareRecords<Record>(8, 2).Count(), 2u);
    EXPECT_EQ(SpareRecords<Record>(0, 2).Count(), 0u);
}

TEST(SpareRecords, AKeptRecordServesTheNextTakeReset) {
    SpareRecords<Record> pool(0, 4);
    std::shared_ptr<Record> record = pool.Take();
    Record* const address = record.get();
    record->value = 7;
    record->name = "kept room";

    EXPECT_TRUE(pool.Keep(record, ResetValue));
    record.reset();
    const std::shared_ptr<Record> again = pool.Take();

    EXPECT_EQ(again.get(), address) << "the same record again, not a new one";
    EXPECT_EQ(again->value, 0);
    EXPECT_EQ(again->name, "kept room") << "what the reset leaves stays";
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_NE(pool.Take(), nullptr) << "an empty pool makes a new record";
}

TEST(SpareRecords, KeepsOnlyWhatNoOneElseHoldsAndOnlyWhileThereIsRoom) {
    SpareRecords<Record> pool(0, 1);
    const std::shared_ptr<Record> held = pool.Take();
    const std::shared_ptr<Record> handle = held;  // as a routine or tween handle would
    held->value = 5;

    EXPECT_FALSE(pool.Keep(held, ResetValue));
    EXPECT_EQ(held->value, 5) << "a record someone can still see is never reset";
    EXPECT_EQ(pool.Count(), 0u);

    EXPECT_TRUE(pool.Keep(std::make_shared<Record>(), ResetValue));
    EXPECT_FALSE(pool.Keep(std::make_shared<Record>(), ResetValue)) << "no room left";
    EXPECT_EQ(pool.Count(), 1u);
}

}  // namespace
}  // namespace engine
