/*
 * Answers axis and button queries from SDL's current key state through one fixed table of names.
 * Both queries look the name up and test its keys at the moment of the call, and nothing is kept
 * between calls.
 */
#include "app/WindowKeyboard.h"

#include <SDL.h>

namespace Korvo3D {

namespace {

struct Binding {
    std::string_view name;
    SDL_Scancode key;
    SDL_Scancode opposite; // an axis: the key that pushes it to -1; SDL_SCANCODE_UNKNOWN for a button
};

constexpr Binding Bindings[] = {
    {"P1 Horizontal", SDL_SCANCODE_D, SDL_SCANCODE_A},       {"P1 Vertical", SDL_SCANCODE_W, SDL_SCANCODE_S},
    {"P1 Button1", SDL_SCANCODE_J, SDL_SCANCODE_UNKNOWN},    {"P1 Button2", SDL_SCANCODE_K, SDL_SCANCODE_UNKNOWN},
    {"P1 Button3", SDL_SCANCODE_U, SDL_SCANCODE_UNKNOWN},    {"P1 Button4", SDL_SCANCODE_I, SDL_SCANCODE_UNKNOWN},
    {"P1 Start", SDL_SCANCODE_RETURN, SDL_SCANCODE_UNKNOWN}, {"P2 Horizontal", SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT},
    {"P2 Vertical", SDL_SCANCODE_UP, SDL_SCANCODE_DOWN},     {"P2 Button1", SDL_SCANCODE_KP_1, SDL_SCANCODE_UNKNOWN},
    {"P2 Button2", SDL_SCANCODE_KP_2, SDL_SCANCODE_UNKNOWN}, {"P2 Button3", SDL_SCANCODE_KP_4, SDL_SCANCODE_UNKNOWN},
    {"P2 Button4", SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN}, {"P2 Start", SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_UNKNOWN},
};

// SDL_SCANCODE_UNKNOWN is 0 and fails the range test, so a button's absent opposite key counts as
// not held.
bool Held(SDL_Scancode key) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return keys != nullptr && key > SDL_SCANCODE_UNKNOWN && key < count && keys[key] != 0;
}

const Binding* Find(std::string_view name) {
    for (const Binding& binding : Bindings) {
        if (binding.name == name) {
            return &binding;
        }
    }
    return nullptr;
}

} // namespace

float WindowKeyboard::GetAxisRaw(std::string_view name) const {
    const Binding* binding = Find(name);
    if (binding == nullptr) {
        return 0;
    }
    // Opposite keys cancel: with D and A both down, P1 Horizontal is 1 - 1 = 0; with A alone it is
    // 0 - 1 = -1.
    return (Held(binding->key) ? 1.0f : 0.0f) - (Held(binding->opposite) ? 1.0f : 0.0f);
}

bool WindowKeyboard::GetButton(std::string_view name) const {
    const Binding* binding = Find(name);
    // An axis name answers for its positive key alone: P1 Horizontal is true for D, not for A.
    return binding != nullptr && Held(binding->key);
}

} // namespace Korvo3D
