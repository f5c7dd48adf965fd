#pragma once

// The checks a development build runs after every frame the loop applies, for faults that would
// otherwise show only as a desynchronised match much later:
// - the authored definitions the match plays with (the configuration and both fighters' copies
//   of their characters, with the move sets they loaded and everything they hold and refer to)
//   are as they were when the match started, to the byte: a frame may change the match's own
//   state only, never a definition;
// - the objects the match refers to by handle are alive where the frame loop relies on it (the
//   fighters' projectiles, the trackers of spawned objects, the fighters and the camera, and
//   the object of every delayed action still waiting), and the spare spawned objects are out of
//   the match (hidden and recorded nowhere).
// That the state walk covers every field of the state is checked when it compiles (see
// FluxStatesFields.h).
//
// Built only where assertions are on; in an optimised build AfterFrame is empty and inlined away.

#include "definitions/RecordType.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvo3D::FluxValidation {

#ifdef NDEBUG
inline constexpr bool Enabled = false;
#else
inline constexpr bool Enabled = true;
#endif

// Digesting the definitions walks every record of both characters (their baked hit-box maps
// above all) and the configuration, a few milliseconds; so by default it runs once every ten
// seconds of play (the handle checks run every frame).
inline constexpr int DefaultDefinitionInterval = 600;

// Every `frames` frames (1: each frame) the definitions are digested again. Per thread.
void SetDefinitionInterval(int frames);
// What is done with a fault found: by default it is logged as an error and the program stops.
// Tests install their own. An empty handler restores the default. Per thread.
void SetFailureHandler(std::function<void(const std::string& fault)> handler);
// Forgets the definitions digest taken at the start of the match: the next frame takes a new one.
void Reset();

// A digest of everything in the record and in the records and assets it holds or refers to, each
// counted once: every listed field's value, and every byte of each record itself, so that a value
// kept beside the listed fields counts too. Values count by their bytes, so it tells only whether a
// record changed since an earlier digest in the same process.
std::uint64_t DigestRecord(const RecordType& type, const void* record);
// The digest of the definitions the match in the hub plays with.
std::uint64_t DefinitionsDigest();

// The checks; call once after each applied frame. A fault goes to the failure handler, with what
// it is about.
#ifdef NDEBUG
inline void AfterFrame() {}
#else
void AfterFrame();
#endif

} // namespace Korvo3D::FluxValidation
