#pragma once
// ObjectiveHandler: the open-world objective pop-up. At the start of a level it types the level's opening
// instruction into its text, one letter every 0.01 s after a leading space, and shows the pop-up 5 s
// later. Anything in the level shows a message the same way: write `Text`, then call `TextOn` (the panel
// comes up and fades in, fades out 10 s later and is hidden 1 s after that). `showObjective` does both.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/graphic.h"

namespace game {

class ObjectiveHandler : public eng::Component {
public:
    // The first pop-up created; empty once its scene is gone.
    static inline eng::Ref<ObjectiveHandler> Instance;

    std::vector<std::string> Instructions;  // the opening instruction of each level, by level number
    int Current_Instruction = 0;            // the level whose instruction is typed at start
    eng::Ref<eng::Text> Text;               // the pop-up's text; triggers write it directly
    eng::Ref<eng::GameObject> popupImage;   // the pop-up panel

    static constexpr float kFirstShowDelay = 5;
    static constexpr float kShownSeconds = 10;
    static constexpr float kCloseAfterFadeOut = 1;
    static constexpr float kLetterSeconds = 0.01f;

    void awake() override;
    void start() override;

    void TextOn();
    void TextOff();
    void popupClose();
    // Types the current level's instruction again from the start.
    void Show_Objectives();

    // The instruction of level `level`; empty, with one log line, when the list has no such entry.
    std::string instructionFor(int level) const;

private:
    eng::Sequence typeObjective(std::string instruction);
    eng::SequenceId typing_ = 0;
};

// Shows `message` in the scene's pop-up (`Text` := message, then `TextOn`). Without a pop-up in the scene
// it logs one line and does nothing.
void showObjective(const std::string& message);

}  // namespace game
