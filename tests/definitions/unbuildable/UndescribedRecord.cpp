// Must not link: the record type is declared (KORVO_RECORD_TYPE) but no description file
// defines it, so its description is nowhere, rather than built again here.

#include "definitions/RecordType.h"
#include "util/FieldList.h"

namespace Korvo3D {
namespace unbuildable {
struct Undescribed {
    int value = 0;
};
KORVO_FIELDS(Undescribed) {
    KORVO_FIELD(value);
}
} // namespace unbuildable
KORVO_RECORD_TYPE(unbuildable::Undescribed);
} // namespace Korvo3D

int main() {
    return static_cast<int>(Korvo3D::RecordTypeOf<Korvo3D::unbuildable::Undescribed>().fields.size());
}
