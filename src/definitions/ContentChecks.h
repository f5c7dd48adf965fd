#pragma once

// The pieces of ContentValidator: messages about one file, and the checks of moves and of
// fixed-point twins, which walk every record of an asset.

#include "definitions/ContentMessage.h"
#include "definitions/ContentPack.h"
#include "fixedmath/Fix64.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Korvo3D {

// Frame numbers of moves run from 0 to this (about 28 minutes at 60 frames per second), so
// that sums of them never leave the int range.
inline constexpr int kMaxMoveFrame = 100000;

// Messages about one asset file.
class FileChecks {
public:
    FileChecks(std::string file, ContentReport& report) : file_(std::move(file)), report_(report) {}

    void Error(const std::string& path, std::string what) { report_.Error(file_, path, std::move(what)); }
    void Warning(const std::string& path, std::string what) { report_.Warning(file_, path, std::move(what)); }

    template <class T> bool Present(const std::shared_ptr<T>& record, const std::string& path, const char* why) {
        if (!record) {
            Error(path, std::string("missing; ") + why);
        }
        return record != nullptr;
    }

    // A list the engine indexes: at least `minimum` entries, none of them empty.
    template <class List>
    void Entries(const List& list, const std::string& path, std::size_t minimum, const std::string& need) {
        if (list.size() < minimum) {
            Error(path, need + ", found " + std::to_string(list.size()));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == nullptr) {
                Error(path + "/" + std::to_string(i), "empty entry");
            }
        }
    }

private:
    std::string file_;
    ContentReport& report_;
};

// A value for messages: "-47000", "0.5".
std::string NumberText(FPLibrary::Fix64 value);

// A move's frame numbers, hit windows, the records move recognition reads and the holes in its
// lists.
void CheckMove(const ContentPack::Entry& entry, FileChecks& checks);
// The moves that frame links offer, which may start without their input.
void CheckLinkedMoves(const ContentPack& pack, ContentReport& report);

// Every fixed-point twin of the asset that disagrees with its float by more than the
// conversion between them explains: the simulation reads the twin, the author edits the float.
void CheckTwins(const ContentPack::Entry& entry, FileChecks& checks);

} // namespace Korvo3D
