/*
 * Checks a dictionary kept as two parallel lists sorted by key, then a two-level map and a
 * comparer built from a function. Most dictionary cases start from the map of FiveOneThree(),
 * whose keys are added out of order so that sorting shows. The tests read _keys and _values
 * directly as well as through the methods, because both the stored form and the behaviour matter.
 * Failures are told apart by exception type and, in places, by exact message or parameter name.
 */
#include "definitions/SerializableDictionary.h"
#include "util/ComparerGenerator.h"
#include "util/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using Map = SerializableDictionary<int, std::string>;

// A plain struct used as a key or value type that the dictionary must refuse.
struct Unstorable {
    int value = 0;
};

// The map of the worked examples: keys added as 5, 1, 3.
Map FiveOneThree() {
    Map map;
    map.Add(5, "five");
    map.Add(1, "one");
    map.Add(3, "three");
    return map;
}

std::vector<int> EnumeratedKeys(const Map& map) {
    std::vector<int> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

TEST(SerializableDictionary, KeepsBothListsSortedAndParallel) {
    Map map = FiveOneThree();
    EXPECT_EQ(map._keys, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(map._values, (std::vector<std::string>{"one", "three", "five"}));
    EXPECT_EQ(EnumeratedKeys(map), (std::vector<int>{1, 3, 5}));

    // Set replaces the value when the key exists and inserts in order when it does not: 3 keeps
    // its place with a new value, and 4 goes between 3 and 5 in both lists.
    map.Set(3, "THREE");
    map.Set(4, "four");
    EXPECT_TRUE(map.Remove(1));
    EXPECT_FALSE(map.Remove(1));
    EXPECT_EQ(map._keys, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(map._values, (std::vector<std::string>{"THREE", "four", "five"}));
    EXPECT_EQ(map.ValidateStoredForm(), "");
}

TEST(SerializableDictionary, LookupsOfAbsentKeysAndFailedOperationsChangeNothing) {
    Map map = FiveOneThree();
    // Starts with a leftover text so that the failed lookup can be seen to reset the output to an
    // empty value, not leave it as it was.
    std::string value = "stale";
    EXPECT_FALSE(map.TryGetValue(2, value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(map.TryGetValue(3, value));
    EXPECT_EQ(value, "three");
    EXPECT_THROW((void)map[2], KeyNotFoundException);
    EXPECT_THROW(map.Add(3, "again"), ArgumentException);
    EXPECT_EQ(map[3], "three");
    EXPECT_EQ(map.Count(), 3);
}

TEST(SerializableDictionary, PairOperationsGoByKeyExceptContains) {
    Map map = FiveOneThree();
    EXPECT_FALSE(map.Contains({3, "other"}));
    EXPECT_TRUE(map.Contains({3, "three"}));
    EXPECT_TRUE(map.Remove(Map::Pair{3, "other"})) << "a pair is removed by its key whatever its value";
    EXPECT_FALSE(map.ContainsKey(3));

    // An empty stored value equals only an empty value.
    SerializableDictionary<int, std::shared_ptr<int>> pointers;
    pointers.Add(1, nullptr);
    EXPECT_TRUE(pointers.Contains({1, nullptr}));
    EXPECT_FALSE(pointers.Contains({1, std::make_shared<int>(0)}));
}

TEST(SerializableDictionary, EnumerationFailsWhenTheCountChangesBeforeTheEnd) {
    Map grown = FiveOneThree();
    auto enumerator = grown.GetEnumerator();
    ASSERT_TRUE(enumerator.MoveNext());
    // The enumerator has delivered one pair of three when the count goes from 3 to 4, so the next
    // MoveNext must throw.
    grown.Add(7, "seven");
    try {
        enumerator.MoveNext();
        FAIL() << "expected the modification to be detected";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Collection was modified.");
    }

    Map late = FiveOneThree();
    std::vector<int> seen;
    // Changes the map inside its own loop. The count stays 3 while pairs remain to be read, and
    // grows only at key 5, so 9 is never visited and nothing is thrown.
    for (const auto& [key, value] : late) {
        seen.push_back(key);
        if (key == 5) {
            late.Add(9, "nine"); // after the last recorded pair: the enumeration ends normally
        }
        late.Set(key, value + "!"); // replacing a value is never detected
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    EXPECT_THROW(late.GetEnumerator().Reset(), NotSupportedException);
}

TEST(SerializableDictionary, CapacityComesFromTheSourceOrTheDefault) {
    // A negative capacity is not an error: both lists get the default of 4.
    const Map negative(-1);
    EXPECT_EQ(negative._keys.capacity(), 4u);
    EXPECT_EQ(negative._values.capacity(), 4u);

    // Three unsorted pairs reserve room for exactly three entries, and the values are moved into
    // key order together with their keys.
    const std::vector<std::pair<int, std::string>> source{{9, "nine"}, {2, "two"}, {4, "four"}};
    const Map copied(source);
    EXPECT_EQ(copied._keys.capacity(), 3u);
    EXPECT_EQ(copied._keys, (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(copied._values, (std::vector<std::string>{"two", "four", "nine"}));

    // A repeated key in the source is refused as Add would refuse it; neither "a" nor "b" wins.
    const std::vector<std::pair<int, std::string>> repeated{{1, "a"}, {1, "b"}};
    EXPECT_THROW(Map{repeated}, ArgumentException);
}

TEST(SerializableDictionary, RefusesTypesThatCannotBeStoredAndNullKeys) {
    try {
        // The refusal comes from the constructor at run time, before anything is added, so the
        // type still compiles.
        SerializableDictionary<int, Unstorable> map;
        FAIL() << "expected the value type to be refused";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "TValue can't be serialized.");
    }
    EXPECT_THROW((SerializableDictionary<Unstorable, int>{}), InvalidOperationException);
    EXPECT_NO_THROW((SerializableDictionary<int, FPLibrary::Fix64>{})) << "the plain values of the records are stored";

    // A shared_ptr key can be null, which an int key cannot. Both adding and looking up must
    // reject it.
    SerializableDictionary<std::shared_ptr<std::string>, int> byPointer;
    EXPECT_THROW(byPointer.Add(nullptr, 1), ArgumentNullException);
    EXPECT_THROW((void)byPointer.ContainsKey(nullptr), ArgumentNullException);
}

TEST(SerializableDictionary, CopyToChecksItsArguments) {
    const Map map = FiveOneThree();
    // Three pairs starting at index 1 fill slots 1 to 3 and just fit the four. Starting at index 2
    // would need five slots, which is the ArgumentException at the end.
    std::vector<Map::Pair> room(4);
    map.CopyTo(&room, 1);
    EXPECT_EQ(room[1], (Map::Pair{1, "one"}));
    EXPECT_EQ(room[3], (Map::Pair{5, "five"}));

    try {
        map.CopyTo(nullptr, 0);
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "array");
    }
    try {
        map.CopyTo(&room, -1);
        FAIL();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "arrayIndex");
    }
    EXPECT_THROW(map.CopyTo(&room, 2), ArgumentException);
}

TEST(SerializableDictionary, StoredFormFaultsAreDescribed) {
    Map map;
    // Writes the lists directly, past the checks in Add, to get a state the methods would not
    // produce.
    map._keys = {1, 1};
    map._values = {"a", "b"};
    EXPECT_EQ(map.ValidateStoredForm(), "_keys are not in ascending order without repeats (at index 1)");
    // The repeated key is still there, so this also fixes which fault is reported first: the
    // difference in length.
    map._values.pop_back();
    EXPECT_EQ(map.ValidateStoredForm(), "_keys and _values differ in length (2 and 1)");
}

TEST(MultiKeyDictionary, IndexingCreatesTheInnerMapButContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, std::string, int> log;
    EXPECT_FALSE(log.ContainsKey("net", "ping"));
    EXPECT_FALSE(log.contains("net"));
    // Reading log["net"] is enough to insert an empty inner map. That makes the outer key present
    // while the pair "net", "ping" is still absent, so use ContainsKey for a test that must not
    // change the map.
    EXPECT_TRUE(log["net"].empty());
    EXPECT_TRUE(log.contains("net"));
    EXPECT_FALSE(log.ContainsKey("net", "ping"));
    log["net"]["ping"] = 3;
    EXPECT_TRUE(log.ContainsKey("net", "ping"));
}

TEST(ComparerGenerator, ComparerCallsTheComparison) {
    // The sizes are cast to int before subtracting because unsigned sizes would wrap round: 1 - 3
    // must give -2, not a huge positive number.
    const auto byLength = ComparerGenerator::GetComparer<std::string>([](const std::string& a, const std::string& b) {
        return static_cast<int>(a.size()) - static_cast<int>(b.size());
    });
    EXPECT_LT(byLength.Compare("a", "abc"), 0);
    EXPECT_EQ(byLength.Compare("ab", "cd"), 0);
    std::vector<std::string> words{"ccc", "a", "bb"};
    // The same object also serves as the less-than predicate of std::sort, besides its three-way
    // Compare.
    std::sort(words.begin(), words.end(), byLength);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "bb", "ccc"}));
}

} // namespace
} // namespace Korvo3D
