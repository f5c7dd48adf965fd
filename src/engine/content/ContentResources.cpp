/*
 * Turns the resource paths named in a content pack into registered resources: clips and skeletons
 * parsed from files, and scene templates built in code for models, stages, effects and screens.
 * Register creates one Registration, whose Run walks each entry for clips and effects, then
 * handles it as a character or stage if it is one, and finishes with the screens. Containers keyed
 * by path keep a resource from being loaded twice. Problems do not stop the run; they gather in
 * the result's report, placed at the asking field or taken from the file reader.
 */
#include "engine/content/ContentResources.h"

#include "animation/AnimationFormat.h"
#include "animation/ClipListAnimation.h"
#include "animation/ModelSkeleton.h"
#include "animation/SkeletonHitBoxes.h"
#include "definitions/BasicMoves.h"
#include "definitions/BlockOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/HitOptions.h"
#include "definitions/MoveInfo.h"
#include "definitions/ParticleInfo.h"
#include "definitions/Projectile.h"
#include "definitions/RecordWalk.h"
#include "definitions/StageOptions.h"
#include "definitions/WholeFile.h"
#include "engine/core/KorvoScreen.h"
#include "fighter/HitBoxesScript.h"
#include "host/ResourceRegistry.h"
#include "host/SceneTemplate.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Korvo3D {

namespace fs = std::filesystem;

namespace {

// Whether a record must name a model template: a fighter's own must, a costume's need not.
enum class Presence { Required, Optional };

// Where a record asks for a resource: the asset file and the JSON pointer of the field.
struct Asker {
    std::string file;
    // Starts with a slash, for example "/alternativeCostumes/2/template" for the third costume.
    std::string path;
};

// The last segment of a resource path: the name of the object a template makes.
std::string ObjectName(const std::string& path) {
    // "a/b/c" gives "c"; a path without a slash is returned whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A template whose every instance gets its own hit boxes: the boxes carry per-fighter state
// (struck, hidden), so two fighters of one model must never share them.
SceneTemplate ModelTemplate(const std::string& path, const std::shared_ptr<const Skeleton>& skeleton) {
    // The skeleton must not be null, since it is dereferenced below; Character returns before
    // reaching this when it has none.
    SceneTemplate model;
    model.name = ObjectName(path);
    // Holds clip states, so it is made fresh rather than copied.
    model.components.push_back([](SceneObject& object) { object.AddComponent<ClipListAnimation>(); });
    model.AddComponent(ModelSkeleton(skeleton));
    // Built once per template and held by a shared pointer, so the lambda keeps the list alive for
    // as long as the template can make instances.
    auto regions = std::make_shared<const std::vector<std::shared_ptr<HitBox>>>(SkeletonHitBoxes::Build(*skeleton));
    model.components.push_back([regions](SceneObject& object) {
        auto& hitBoxes = object.AddComponent<HitBoxesScript>();
        hitBoxes.hitBoxes.reserve(regions->size());
        for (const auto& region : *regions) {
            // Copies the box itself; pushing the region pointer would tie all instances to the
            // same state.
            hitBoxes.hitBoxes.push_back(std::make_shared<HitBox>(*region));
        }
    });
    return model;
}

SceneTemplate ScreenTemplate(const std::string& path) {
    SceneTemplate screen;
    screen.name = ObjectName(path);
    screen.AddComponent(KorvoScreen());
    return screen;
}

} // namespace

// Lists the screen fields of the GUI as pointers into gui, so the result is valid only while gui
// lives. Entries may be empty references, which the caller must skip. A screen field that is not
// listed here gets no template from Screens.
std::vector<const ResourceRef*> ScreenPaths(const GameGUI& gui) {
    return {&gui.introScreen,
            &gui.mainMenuScreen,
            &gui.optionsScreen,
            &gui.creditsScreen,
            &gui.pauseScreen,
            &gui.characterSelectionScreen,
            &gui.stageSelectionScreen,
            &gui.loadingBattleScreen,
            &gui.battleGUI,
            &gui.storyModeContinueScreen,
            &gui.storyModeGameOverScreen,
            &gui.storyModeCongratulationsScreen,
            &gui.versusModeScreen,
            &gui.versusModeAfterBattleScreen,
            &gui.connectionLostScreen,
            &gui.hostGameScreen,
            &gui.joinGameScreen,
            &gui.networkGameScreen,
            &gui.bluetoothGameScreen,
            &gui.randomMatchScreen,
            &gui.searchMatchScreen};
}

namespace {

// Carries the state of a single registration pass: what has been requested so far and the result
// being built. It keeps references to the pack and the registry, so both must outlive it.
class Registration {
public:
    Registration(const ContentPack& pack, const fs::path& directory, ResourceRegistry& registry)
        : _pack(pack), _directory(directory), _registry(registry) {}

    // Good for one call, because the result is moved out at the end. Clips runs for every entry
    // whatever its kind, as moves and effects can be nested in any asset.
    ContentResourcesResult Run() {
        for (const ContentPack::Entry& entry : _pack.Entries()) {
            Clips(entry);
            // The kind's name is what justifies the cast from the untyped object, so the name
            // tested and the type cast to must stay paired.
            if (entry.kind->name == TypeName<CharacterInfo>()) {
                Character(entry, *static_cast<const CharacterInfo*>(entry.object.get()));
            } else if (entry.kind->name == TypeName<StageOptions>()) {
                Stage(entry, *static_cast<const StageOptions*>(entry.object.get()));
            }
        }
        Screens();
        return std::move(_result);
    }

private:
    // The clips of every move and basic move in the asset, and the effects it spawns (hit
    // sparks, block and parry effects, move particles, projectiles and their impacts), nested
    // records included.
    void Clips(const ContentPack::Entry& entry) {
        const std::string file = _pack.FileLabel(entry);
        // The walk hands over each record with its own path, to which the field name is added to
        // place an error.
        WalkRecords(entry.kind->type(), entry.object.get(),
                    [&](const RecordType& type, const void* record, const std::string& path) {
                        // Record types are told apart by the address of their descriptor, not by
                        // name.
                        if (&type == &RecordTypeOf<HitTypeOptions>()) {
                            // Effects need no file, so their paths go to Plain without an asker
                            // and an empty one is simply passed over.
                            Plain(static_cast<const HitTypeOptions*>(record)->hitParticle.path);
                        } else if (&type == &RecordTypeOf<ParticleInfo>()) {
                            Plain(static_cast<const ParticleInfo*>(record)->template_.path);
                        } else if (&type == &RecordTypeOf<BlockOptions>()) {
                            Plain(static_cast<const BlockOptions*>(record)->blockTemplate.path);
                            Plain(static_cast<const BlockOptions*>(record)->parryTemplate.path);
                        } else if (&type == &RecordTypeOf<Projectile>()) {
                            Plain(static_cast<const Projectile*>(record)->projectileTemplate.path);
                            Plain(static_cast<const Projectile*>(record)->impactTemplate.path);
                        } else if (&type == &RecordTypeOf<MoveInfo>()) {
                            Clip(static_cast<const MoveInfo*>(record)->animationClip, {file, path + "/animationClip"});
                        } else if (&type == &RecordTypeOf<BasicMoveInfo>()) {
                            const auto& basic = *static_cast<const BasicMoveInfo*>(record);
                            // The order matters: the position in this array is turned into the
                            // field name below.
                            const std::array clips{&basic.clip1, &basic.clip2, &basic.clip3,
                                                   &basic.clip4, &basic.clip5, &basic.clip6};
                            for (std::size_t n = 0; n < clips.size(); ++n) {
                                // n counts from 0 and the fields from 1, so n = 1 reports
                                // "/clip2".
                                Clip(*clips[n], {file, path + "/clip" + std::to_string(n + 1)});
                            }
                        }
                    });
    }

    // Loads and registers one clip. An empty reference is not an error, as a move may have no clip
    // here.
    void Clip(const ResourceRef& clip, const Asker& asker) {
        // The path is recorded before the file is read, so a broken clip is tried once and
        // reported only for the first record that names it.
        if (clip.empty() || !_clips.insert(clip.path).second) {
            return;
        }
        const std::optional<std::string> text = ReadFile(clip.path, "clip", asker);
        if (!text) {
            return;
        }
        // Parse errors carry the label of the clip file, while a failed read is reported at the
        // asker's field.
        auto read = AnimationFormat::ReadClip(*text, _pack.FileLabel(clip.path));
        if (!read.ok()) {
            AddErrors(read.errors);
            return;
        }
        _registry.Register<AnimationClip>(clip.path, std::make_shared<const AnimationClip>(std::move(*read.value)));
        // Counts only clips that were parsed and registered.
        ++_result.clips;
    }

    // Each skeleton file is read once; null when it is missing or broken (already reported).
    std::shared_ptr<const Skeleton> SkeletonAt(const std::string& path, const Asker& asker) {
        // A null entry counts as known too, so a broken skeleton is neither read nor reported
        // again.
        if (const auto known = _skeletons.find(path); known != _skeletons.end()) {
            return known->second;
        }
        // Creates the entry as null before the read, which is what remembers a failure. The
        // reference stays good because std::map does not move its elements.
        std::shared_ptr<const Skeleton>& skeleton = _skeletons[path];
        if (const std::optional<std::string> text = ReadFile(path, "skeleton", asker)) {
            auto read = AnimationFormat::ReadSkeleton(*text, _pack.FileLabel(path));
            if (read.ok()) {
                skeleton = std::make_shared<const Skeleton>(std::move(*read.value));
                _registry.Register<Skeleton>(path, skeleton);
                ++_result.skeletons;
            } else {
                AddErrors(read.errors);
            }
        }
        return skeleton;
    }

    // Registers the model templates of a fighter and its costumes, all posed on the fighter's one
    // skeleton. Without an avatar or a usable skeleton it stops early, and neither the fighter nor
    // its costumes get a model from here.
    void Character(const ContentPack::Entry& entry, const CharacterInfo& character) {
        const std::string file = _pack.FileLabel(entry);
        if (character.avatar.empty()) {
            _result.report.Error(file, "/avatar", "missing; the character's model is posed on the skeleton named here");
            return;
        }
        const auto skeleton = SkeletonAt(character.avatar.path, {file, "/avatar"});
        if (skeleton == nullptr) {
            return;
        }
        // The storage mode decides which of two fields holds the path; the asker's pointer follows
        // the same choice, so an error names the field actually used.
        const bool legacy = character.characterTemplateStorage == StorageMode::Legacy;
        Model(legacy ? character.characterTemplate.path : character.templateResourcePath,
              {file, legacy ? "/characterTemplate" : "/templateResourcePath"}, skeleton, Presence::Required);
        for (std::size_t n = 0; n < character.alternativeCostumes.size(); ++n) {
            // Empty slots are skipped but still counted, so n remains the costume's index in the
            // asset.
            if (const auto& costume = character.alternativeCostumes[n]) {
                const bool legacyCostume = costume->characterTemplateStorage == StorageMode::Legacy;
                const std::string where = "/alternativeCostumes/" + std::to_string(n);
                Model(legacyCostume ? costume->template_.path : costume->templateResourcePath,
                      {file, where + (legacyCostume ? "/template" : "/templateResourcePath")}, skeleton,
                      Presence::Optional);
            }
        }
    }

    // Registers a model template unless its path is already taken. If two fighters name the same
    // path, the skeleton of the first one is kept.
    void Model(const std::string& path, const Asker& asker, const std::shared_ptr<const Skeleton>& skeleton,
               Presence presence) {
        if (path.empty()) {
            // A costume without a template passes silently, while a fighter without one is an
            // error.
            if (presence == Presence::Required) {
                _result.report.Error(asker.file, asker.path, "missing; the fighter's model template is named here");
            }
            return;
        }
        if (_templates.insert(path).second) {
            _registry.Register<SceneTemplate>(path,
                                              std::make_shared<const SceneTemplate>(ModelTemplate(path, skeleton)));
            ++_result.templates;
        }
    }

    // Requires only the path that the global storage mode selects, yet registers both when they
    // are filled in.
    void Stage(const ContentPack::Entry& entry, const StageOptions& stage) {
        const GlobalInfo* global = _pack.Global();
        // A pack without a global configuration is treated as legacy, so "/template" is then the
        // required field.
        const bool legacy = global == nullptr || global->stageTemplateStorage == StorageMode::Legacy;
        const std::string& used = legacy ? stage.template_.path : stage.stageResourcePath;
        if (used.empty()) {
            _result.report.Error(_pack.FileLabel(entry), legacy ? "/template" : "/stageResourcePath",
                                 "missing; the stage's template is named here");
        }
        // Pointers avoid copying the strings; Plain ignores the empty ones.
        for (const std::string* path : {&stage.template_.path, &stage.stageResourcePath}) {
            Plain(*path);
        }
    }

    // An object with nothing on it: what the host shows of a stage or an effect.
    void Plain(const std::string& path) {
        // The empty test comes first so that an empty path never enters the set.
        if (!path.empty() && _templates.insert(path).second) {
            SceneTemplate plain;
            plain.name = ObjectName(path);
            _registry.Register<SceneTemplate>(path, std::make_shared<const SceneTemplate>(std::move(plain)));
            ++_result.templates;
        }
    }

    // Registers a template for each screen the GUI names. A pack without a global configuration or
    // GUI has no screens and gets no error for it here.
    void Screens() {
        const GlobalInfo* global = _pack.Global();
        if (global == nullptr || global->gameGUI == nullptr) {
            return;
        }
        const GameGUI& gui = *global->gameGUI;
        // Only the battle HUD is mandatory; its absence is reported and the other screens are
        // still registered.
        if (gui.battleGUI.empty()) {
            const ContentPack::Entry* entry = _pack.EntryOf(global);
            // Falls back to the plain label "global" when the pack has no entry for the
            // configuration.
            _result.report.Error(entry != nullptr ? _pack.FileLabel(*entry) : "global", "/gameGUI/battleGUI",
                                 "missing; a match cannot start without its battle HUD");
        }
        for (const ResourceRef* screen : ScreenPaths(gui)) {
            // Screens that share a path share one template, counted once.
            if (!screen->empty() && _templates.insert(screen->path).second) {
                _registry.Register<SceneTemplate>(screen->path,
                                                  std::make_shared<const SceneTemplate>(ScreenTemplate(screen->path)));
                ++_result.templates;
            }
        }
    }

    // The bytes of a file the asker names inside the pack; none, reported, when the path leaves
    // the pack or the file cannot be read.
    std::optional<std::string> ReadFile(const std::string& path, std::string_view what, const Asker& asker) {
        // An empty reason means the path is acceptable. This must precede the join below, because
        // operator/ discards _directory when the right side is an absolute path.
        if (const std::string reason = ContentPack::InvalidIdReason(path); !reason.empty()) {
            _result.report.Error(asker.file, asker.path,
                                 "\"" + path + "\" is not a " + std::string(what) + " file inside the pack: " + reason);
            return std::nullopt;
        }
        std::optional<std::string> text = WholeFile::Read(_directory / path);
        // Only a failed read counts; an empty file goes on to the parser as empty text.
        if (!text) {
            _result.report.Error(asker.file, asker.path,
                                 "the " + std::string(what) + " \"" + path + "\" cannot be read (" +
                                     _pack.FileLabel(path) + ")");
        }
        return text;
    }

    // The animation reader returns plain text errors, which are converted here to join the same
    // report as the others.
    void AddErrors(const std::vector<std::string>& errors) {
        for (const std::string& error : errors) {
            _result.report.errors.push_back(ContentMessage::FromText(error));
        }
    }

    const ContentPack& _pack;
    fs::path _directory;
    ResourceRegistry& _registry;
    ContentResourcesResult _result;
    // Clip paths already attempted, including those that failed.
    std::set<std::string> _clips;
    // Shared by models, plain objects and screens, so the first request for a path decides what
    // its template contains.
    std::set<std::string> _templates;
    // Skeletons by path; a null value marks one that could not be loaded.
    std::map<std::string, std::shared_ptr<const Skeleton>> _skeletons;
};

} // namespace

// Each call starts with empty sets, so duplicates are recognised within one call and not across
// calls. Check the report in the result, since errors do not undo what was already registered.
ContentResourcesResult ContentResources::Register(const ContentPack& pack, const fs::path& directory,
                                                  ResourceRegistry& registry) {
    return Registration(pack, directory, registry).Run();
}

} // namespace Korvo3D
