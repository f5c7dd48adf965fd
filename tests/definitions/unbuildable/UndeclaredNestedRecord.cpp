// Must not compile: a described record holds a record type that was never declared with
// KORVO_RECORD_TYPE, whose description this file would otherwise build as well.

#include "definitions/RecordDescription.h"

#include <memory>

namespace Korvo3D {
namespace unbuildable {
struct Undeclared {
    int value = 0;
};
KORVO_FIELDS(Undeclared) {
    KORVO_FIELD(value);
}

struct Holder {
    std::shared_ptr<Undeclared> nested;
};
KORVO_FIELDS(Holder) {
    KORVO_FIELD(nested);
}
} // namespace unbuildable
KORVO_RECORD_TYPE(unbuildable::Holder);
KORVO_DESCRIBE(unbuildable::Holder);
} // namespace Korvo3D
