// The pause toggle: it pauses time and sound together and gives back exactly what it found.
#include <gtest/gtest.h>

#include "flow/pause_menu.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/widgets.h"

namespace {

class MenuPause : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetClock();
        eng::AudioSystem::setListenerVolume(0.8f);
        eng::Time::setTimeScale(0.5f);  // a slow motion in force when the player pauses
        eng::GameObject& o = world.createObject("PauseToggle");
        toggle = o.addComponent<eng::Toggle>();
        toggle->setIsOnWithoutNotify(false);
        pause = o.addComponent<game::PauseMenu>();
        toggle->addOnValueChangedListener([this](bool) { pause->OnMenuStatusChange(); });
    }
    void TearDown() override {
        eng::AudioSystem::setListenerVolume(1);
        eng::resetClock();
    }
    eng::AudioSystem audio{eng::AudioBackendKind::Null};  // holds the listener volume
    eng::World world;
    eng::Toggle* toggle = nullptr;
    game::PauseMenu* pause = nullptr;
};

TEST_F(MenuPause, ToggleOnPausesTimeAndSoundAndOffRestoresWhatItFound) {
    EXPECT_EQ(pause->m_MenuToggle.get(), toggle);
    toggle->setIsOn(true);
    EXPECT_TRUE(pause->m_Paused);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(eng::AudioSystem::listenerVolume(), 0.0f);

    pause->OnMenuStatusChange();  // on again while paused: the remembered values stay
    EXPECT_FLOAT_EQ(pause->m_TimeScaleRef, 0.5f);
    EXPECT_FLOAT_EQ(pause->m_VolumeRef, 0.8f);

    toggle->setIsOn(false);
    EXPECT_FALSE(pause->m_Paused);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(eng::AudioSystem::listenerVolume(), 0.8f);

    pause->OnMenuStatusChange();  // off while not paused: nothing changes
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
}

}  // namespace
