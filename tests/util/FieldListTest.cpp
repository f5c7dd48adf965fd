/*
 * Checks the field lists that give a record its cloning and visiting, and the name tables of
 * enumerations. The small records below cover each way a member can be copied: by value, deeply
 * through a shared pointer or a vector of them, or by sharing the pointer. The macros at namespace
 * scope describe the records, and the tests then use Clone(), VisitFields() and EnumNames() on
 * them.
 */
#include "util/FieldList.h"

#include "fixedmath/Fix64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D::fieldlist_test {

struct Asset {
    KORVO_ASSET;
    int id = 0;
};

// Has neither a field list nor Clone(), so a copied Holder points to the same object as its
// source.
struct Shared {
    int value = 0;
};

// Clone() is only declared here; KORVO_CLONEABLE(Nested) below goes with that declaration.
struct Nested {
    int value = 0;
    Nested Clone() const;
};

struct Holder {
    FPLibrary::Fix64 _speed = 2;
    std::string name = "a";
    std::shared_ptr<Nested> nested;
    std::shared_ptr<Shared> shared;
    std::vector<std::shared_ptr<Nested>> list;
    Asset* asset = nullptr;
    Holder Clone() const;
};

KORVO_FIELDS(Nested) {
    KORVO_FIELD(value);
}
KORVO_CLONEABLE(Nested)

KORVO_FIELDS(Holder) {
    KORVO_FIELD(_speed);
    // The key differs from the member's name, so visitors see "label" and not "name".
    KORVO_FIELD_AS("label", name);
    KORVO_FIELD(nested);
    KORVO_FIELD(shared);
    KORVO_FIELD(list);
    KORVO_FIELD(asset);
}
KORVO_CLONEABLE(Holder)

enum class Side { Left = 0, Right = 1 };
KORVO_ENUM_NAMES(Side, {Side::Left, "Left"}, {Side::Right, "Right"})

TEST(FieldList, CloneCopiesCloneableRecordsAndSharesTheRest) {
    Asset asset;
    Holder source;
    source._speed = 7;
    source.name = "b";
    source.nested = std::make_shared<Nested>(Nested{3});
    source.shared = std::make_shared<Shared>(Shared{4});
    // The null entry checks that cloning a list keeps empty places: the copy still has two
    // elements, the second null.
    source.list = {std::make_shared<Nested>(Nested{5}), nullptr};
    source.asset = &asset;

    const Holder copy = source.Clone();
    EXPECT_EQ(copy._speed, FPLibrary::Fix64(7));
    EXPECT_EQ(copy.name, "b");
    ASSERT_TRUE(copy.nested);
    EXPECT_NE(copy.nested.get(), source.nested.get());
    EXPECT_EQ(copy.nested->value, 3);
    EXPECT_EQ(copy.shared.get(), source.shared.get()) << "a record that offers no Clone() is shared";
    ASSERT_EQ(copy.list.size(), 2u);
    EXPECT_NE(copy.list[0].get(), source.list[0].get());
    EXPECT_EQ(copy.list[0]->value, 5);
    EXPECT_EQ(copy.list[1], nullptr);
    EXPECT_EQ(copy.asset, &asset) << "authored assets are always shared";
}

TEST(FieldList, VisitorSeesEveryFieldInDeclarationOrderWithItsKey) {
    Holder h;
    std::vector<std::string> keys;
    // The field comes by reference, and its type changes from call to call, hence the generic
    // parameters.
    auto collect = [&](std::string_view key, auto&, auto) { keys.emplace_back(key); };
    VisitFields(h, collect);
    EXPECT_EQ(keys, (std::vector<std::string>{"_speed", "label", "nested", "shared", "list", "asset"}));
}

TEST(FieldList, EnumerationNamesAreFoundByTheirType) {
    // The value passed only selects the table by its type. Entries keep the order they were listed
    // in, so index 1 is Right.
    const auto names = EnumNames(Side{});
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].second, "Right");
}

} // namespace Korvo3D::fieldlist_test
