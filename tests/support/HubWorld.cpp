#include "support/HubWorld.h"

#include "definitions/CustomControls.h"
#include "definitions/HeadLook.h"
#include "definitions/PhysicsData.h"
#include "engine/content/ContentResources.h"
#include "host/SceneTemplate.h"

namespace Korvo3D::testing {

std::vector<std::shared_ptr<InputReferences>> PlayerInputs(const std::string& prefix, int buttons) {
    std::vector<std::shared_ptr<InputReferences>> references{
        Reference(InputType::HorizontalAxis, prefix + "Horizontal", ButtonPress::Forward),
        Reference(InputType::VerticalAxis, prefix + "Vertical", ButtonPress::Up)};
    for (int i = 0; i < buttons; ++i) {
        // Names count from 1 and the enum offset from 0: i = 1 with prefix "P1" gives "P1Button2"
        // and Button1 + 1.
        references.push_back(Reference(InputType::Button, prefix + "Button" + std::to_string(i + 1),
                                       static_cast<ButtonPress>(static_cast<int>(ButtonPress::Button1) + i)));
    }
    references.push_back(Reference(InputType::Button, prefix + "Start", ButtonPress::Start));
    return references;
}

void HubWorld::UseEngineFighters() {
    auto model = std::make_shared<SceneTemplate>();
    model->name = "Model";
    registry.Register<SceneTemplate>("characters/Model", model);
    for (CharacterInfo* character : {&ann, &bob}) {
        character->characterTemplate = ResourceRef{"characters/Model"};
        character->physics = std::make_shared<PhysicsData>();
        character->headLook = std::make_shared<HeadLook>();
        character->customControls = std::make_shared<CustomControls>();
    }
    addFighter = nullptr;
}

ContentReport HubWorld::UsePack(const ContentPack& pack, const std::filesystem::path& directory) {
    // Replaces the whole configuration, so earlier changes to config are lost. The pack must hold
    // a "global" record, as the result is dereferenced at once.
    config = std::make_shared<GlobalInfo>(*pack.Find<GlobalInfo>("global"));
    addFighter = nullptr;
    return ContentResources::Register(pack, directory, registry).report;
}

} // namespace Korvo3D::testing
