// Must not compile: an authored float handed to the simulation as a Fix64 without a conversion
// (it would otherwise be truncated to a whole number through Fix64(int)).

#include "fixedmath/Fix64.h"

FPLibrary::Fix64 Seconds(float authored) {
    return authored;
}
