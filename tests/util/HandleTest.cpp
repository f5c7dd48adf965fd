#include "util/Handle.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvo3D {
namespace {

struct Target : Handled {};

TEST(HandleTest, AHandleResolvesToItsObjectOnlyWhileTheObjectLives) {
    auto first = std::make_unique<Target>();
    const Handle stale = first->handle();
    EXPECT_EQ(Handled::Resolve(stale), first.get());
    first.reset();
    EXPECT_EQ(Handled::Resolve(stale), nullptr);

    // The next object takes the slot given back, with a new generation.
    const Target next;
    EXPECT_EQ(next.handle().index, stale.index);
    EXPECT_EQ(Handled::Resolve(stale), nullptr);
    EXPECT_EQ(Handled::Resolve(next.handle()), &next);

    // A copy is an object of its own; assigning keeps each one's handle.
    Target copy = next;
    EXPECT_NE(copy.handle(), next.handle());
    const Handle copied = copy.handle();
    copy = next;
    EXPECT_EQ(copy.handle(), copied);
    EXPECT_EQ(Handled::Resolve(Handle{}), nullptr);
}

} // namespace
} // namespace Korvo3D
