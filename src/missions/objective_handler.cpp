/*
 * Types a level's instruction letter by letter and steps the pop-up through showing, fading and
 * closing. start takes the level number from the level controller, begins the typing and schedules
 * TextOn; each step then schedules the next. From the start of a level the panel opens at 5 s,
 * begins to fade out at 15 s and closes at 16 s. showObjective writes its own text and joins the
 * chain at TextOn.
 */
#include "missions/objective_handler.h"

#include <algorithm>

#include "missions/metro_level_controller.h"
#include "missions/ui_fade.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace game {

namespace {

// The length of the UTF-8 character that starts with `lead`, so a letter is never typed half-way.
size_t utf8Length(unsigned char lead) {
    // Tested from the highest range down, so 0xE2 fails the first test and gives 3. ASCII and
    // stray continuation bytes give 1, which keeps malformed text advancing.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

UI_Fade* sceneFade(const eng::Component& asking) {
    // Active ones only: an inactive copy may be a template's prototype.
    UI_Fade* fade = asking.gameObject().world()->findObjectOfType<UI_Fade>();
    if (!fade) eng::log::warning("ObjectiveHandler: no UI_Fade in the scene; the pop-up does not fade");
    return fade;
}

}  // namespace

void ObjectiveHandler::awake() {
    if (!Instance) Instance = this;
}

void ObjectiveHandler::start() {
    if (const Metro_LevelController* levels = Metro_LevelController::Instance.get())
        Current_Instruction = levels->Metro_Levelno;
    else
        eng::log::warning("ObjectiveHandler: no level controller; typing the instruction of level " +
                          std::to_string(Current_Instruction));
    Show_Objectives();
    invoke("TextOn", kFirstShowDelay);
}

void ObjectiveHandler::TextOn() {
    if (popupImage) popupImage->setActive(true);
    if (UI_Fade* fade = sceneFade(*this)) fade->FadeIn();
    invoke("TextOff", kShownSeconds);
}

void ObjectiveHandler::TextOff() {
    if (UI_Fade* fade = sceneFade(*this)) fade->FadeOut();
    // The 1 s wait leaves room for the full fade of 2/3 s before the panel is switched off.
    invoke("popupClose", kCloseAfterFadeOut);
}

void ObjectiveHandler::popupClose() {
    if (popupImage) popupImage->setActive(false);
}

void ObjectiveHandler::Show_Objectives() {
    // A run still typing would interleave its letters with the new one's.
    if (typing_) stopSequence(typing_);
    if (!Text) {
        eng::log::error("ObjectiveHandler: no Text to type the instruction into");
        return;
    }
    Text->text.assign(1, ' ');  // the instruction is typed after one space
    typing_ = startSequence(typeObjective(instructionFor(Current_Instruction)));
}

std::string ObjectiveHandler::instructionFor(int level) const {
    if (level >= 0 && level < static_cast<int>(Instructions.size())) return Instructions[static_cast<size_t>(level)];
    eng::log::warning("ObjectiveHandler: no instruction for level " + std::to_string(level) + " (" +
                      std::to_string(Instructions.size()) + " given); the pop-up stays empty");
    return {};
}

// The string is taken by value because the sequence outlives the call that starts it; a reference
// to the caller's temporary would dangle after the first wait.
eng::Sequence ObjectiveHandler::typeObjective(std::string instruction) {
    for (size_t at = 0; at < instruction.size();) {
        const size_t lead = utf8Length(static_cast<unsigned char>(instruction[at]));
        // Cut to the bytes left, so an incomplete character at the end does not read past the
        // string.
        const size_t length = std::min(lead, instruction.size() - at);
        // Fetched again for each letter, since the text object may go away during a wait.
        if (eng::Text* text = Text.get()) text->text.append(instruction.data() + at, length);
        at += length;
        co_await eng::waitSeconds(kLetterSeconds);
    }
}

void showObjective(const std::string& message) {
    ObjectiveHandler* popup = ObjectiveHandler::Instance.get();
    if (!popup) {
        eng::log::warning("No objective pop-up in the scene to show \"" + message + "\"");
        return;
    }
    if (eng::Text* text = popup->Text.get()) text->text = message;
    popup->TextOn();
}

}  // namespace game
