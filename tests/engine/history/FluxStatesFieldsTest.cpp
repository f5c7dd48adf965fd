#include "engine/history/FluxStatesFields.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D::FluxFields {

// Records to count and walk. They live in the walk's namespace, as the state records' walks do.
struct Inner {
    int a = 0;
    int b = 0;
};
// Members that convert from almost anything must still count as one initialiser each.
struct Mixed {
    bool flag = false;
    std::string text;
    std::vector<int> list;
    std::optional<int> maybe;
    std::shared_ptr<Inner> shared;
    const Inner* pointer = nullptr;
    std::map<int, int> byKey;
    Inner nested;
};
struct Derived : Inner {
    int c = 0;
};
struct Outer {
    Inner inner;
    int c = 0;
};
struct WithArray {
    int values[3] = {};
    int count = 0;
};
// A record with a constructor and no padding: only its size can be compared.
struct Constructed {
    explicit Constructed(std::int64_t first = 0) : x(first) {}
    std::int64_t x;
    std::int64_t y = 0;
};

static_assert(FieldCount<Inner> == 2);
static_assert(FieldCount<Mixed> == 8);
static_assert(FieldCount<Derived> == 2, "a base is one initialiser");
static_assert(FieldCount<WithArray> == 4, "an array is counted per element");

// A walk that names every field passes; one that misses a field fails, by count or by size.
static_assert(WalkCovers<Inner>(2, 2 * sizeof(int)));
static_assert(!WalkCovers<Inner>(1, sizeof(int)));
static_assert(!WalkCovers<Mixed>(7, 0));
static_assert(WalkCovers<Constructed>(2, 2 * sizeof(std::int64_t)));
static_assert(!WalkCovers<Constructed>(1, sizeof(std::int64_t)));

KORVO_STATE_WALK(Inner, a, b)
KORVO_STATE_WALK(Outer, inner, c)

namespace {

// Records the path and value of each field the walk hands over.
class Recorder {
public:
    bool Done() const { return false; }
    void Enter(std::string_view name) { _prefix.push_back(std::string(name)); }
    void EnterIndex(std::size_t) {}
    void Leave() { _prefix.pop_back(); }
    template <class T> void Value(std::string_view name, const T& value) {
        std::string path;
        for (const auto& part : _prefix) {
            path += part.empty() ? "" : part + ".";
        }
        seen.push_back(path + std::string(name) + "=" + std::to_string(value));
    }
    template <class T> void Reference(std::string_view, const T*) {}
    template <class T> void Presentation(std::string_view, const T&) {}

    std::vector<std::string> seen;

private:
    std::vector<std::string> _prefix;
};

TEST(FluxStatesFieldsTest, ADeclaredWalkVisitsEachListedFieldInOrderUnderItsName) {
    Recorder recorder;
    Walk(recorder, Outer{{1, 2}, 3});
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"inner.a=1", "inner.b=2", "c=3"}));
}

} // namespace
} // namespace Korvo3D::FluxFields
