/*
 * Builds a single table of asset kinds on first use and finds kinds in it by exact name, so the
 * spans and pointers handed out stay valid until the program ends and an unknown name gives null.
 */
#include "definitions/ContentTypes.h"

#include "definitions/AIInfo.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/SimpleAIBehaviour.h"
#include "definitions/StageOptions.h"
#include "definitions/StanceInfo.h"

#include <algorithm>

namespace Korvo3D {

namespace {

template <class T> AssetKind Kind(std::string_view folder) {
    AssetKind kind{TypeName<T>(), folder, &RecordTypeOf<T>};
    // The lambda captures nothing, so it converts to the plain function pointer in AssetKind; the
    // void pointer passed to it must really point to a T.
    if constexpr (AuthoredAsset<T>) {
        kind.contentFile = [](void* object) { return &static_cast<T*>(object)->contentFile; };
    }
    return kind;
}

} // namespace

std::span<const AssetKind> AssetKinds() {
    static const AssetKind kinds[] = {
        Kind<GlobalInfo>(""),          Kind<CharacterInfo>("characters"), Kind<MoveInfo>("moves"),
        Kind<StanceInfo>("stances"),   Kind<StageOptions>("stages"),      Kind<SimpleAIBehaviour>("scripts"),
        Kind<AIInfo>("personalities"),
    };
    return kinds;
}

const AssetKind* FindAssetKind(std::string_view name) {
    const auto kinds = AssetKinds();
    const auto it = std::find_if(kinds.begin(), kinds.end(), [name](const AssetKind& k) { return k.name == name; });
    return it == kinds.end() ? nullptr : &*it;
}

} // namespace Korvo3D
