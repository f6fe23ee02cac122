/*
 * Plays clips through sources in a running world and checks the list of voices that the audio
 * model keeps for a device. Sources start, pause and stop voices, and a frame moves the voices'
 * time on, works out their gain and drops those that are over. Questions put to a source, such as
 * isPlaying and time, are answered at once, while the tests read the voice list after a frame.
 * Clips here are just a name and a length, so no sound is loaded. The listener's volume and pause
 * are shared by the whole engine, so they reach sources made by earlier rows too.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "support/EngineFixture.h"

namespace {

struct AudioTest : test::EngineFixture {
  eng::Audio& audio() { return engine.audio; }

  eng::AudioSource& source(const std::string& name, eng::ClipHandle clip) {
    auto& s = world().create(name).add<eng::AudioSource>();
    // On by default. Turned off so that the voices a test counts come from its own play and
    // playOneShot calls.
    s.playOnAwake = false;
    s.clip = std::move(clip);
    return s;
  }
  // What a device would be playing for this source after the frame.
  std::vector<eng::Voice> live(const eng::AudioSource& s) const {
    std::vector<eng::Voice> out;
    for (const eng::Voice& v : engine.audio.voices())
      if (v.source == s.id() && !v.stopped) out.push_back(v);
    return out;
  }
  // Counts stopped voices as well, and takes an id because the source itself may be destroyed by
  // then.
  size_t listed(eng::Id source) const {
    size_t n = 0;
    for (const eng::Voice& v : engine.audio.voices()) n += v.source == source;
    return n;
  }
};

TEST_F(AudioTest, IsPlayingEndsAfterLengthOverPitchOfUnscaledTime) {
  struct Row {
    const char* name;
    double length;
    float pitch;
    double timeScale;
    // Length divided by the size of the pitch, times 60: 0.5 s at pitch 0.5 is 60 frames. The time
    // scale plays no part, so 0.6 s stays at 36 frames in slow motion, not 144.
    int framesToEnd;  // at 60 frames a second
  };
  const Row rows[] = {
      {"plain", 1.0, 1, 1, 60},
      {"double pitch halves it", 1.0, 2, 1, 30},
      {"half pitch doubles it", 0.5, 0.5f, 1, 60},
      {"a negative pitch counts by its size", 0.5, -1, 1, 30},
      {"time scale 0 does not hold it", 1.0, 1, 0, 60},
      {"slow motion does not stretch it", 0.6, 1, 0.25, 36},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(row.timeScale);
    frame();  // the scale counts from this frame
    auto& s = source(row.name, audio().registerClip(row.name, row.length));
    s.pitch = row.pitch;
    s.play();
    frames(row.framesToEnd - 1);
    EXPECT_TRUE(s.isPlaying());
    // Measured in seconds of the clip, not of the clock, so at double pitch 29 frames have covered
    // 58/60 s.
    EXPECT_NEAR(s.time(), (row.framesToEnd - 1) / 60.0 * std::fabs(row.pitch), 1e-9);
    frame();
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST_F(AudioTest, OneShotsOverlapAndDoNotCutTheClip) {
  auto& s = source("jukebox", audio().registerClip("music", 10));
  const auto shot = audio().registerClip("slice", 0.5);
  s.loop = true;
  s.play();
  frame();
  // The id marks this one run of the clip. Finding it again later shows that the music went on and
  // was not started afresh.
  const uint64_t music = live(s).at(0).id;

  s.playOneShot(shot);
  frames(10);
  s.playOneShot(shot, 0.5f);
  frame();
  EXPECT_EQ(live(s).size(), 3u) << "the music and both one-shots sound together";

  // The first one-shot is 31 frames old after these and has ended at 30; the second is only 21
  // old. Ten more frames end that one too, which leaves the looping music.
  frames(20);  // the first one-shot has run its 0.5 s
  ASSERT_EQ(live(s).size(), 2u);
  EXPECT_EQ(live(s).at(0).id, music);
  frames(10);
  ASSERT_EQ(live(s).size(), 1u);
  EXPECT_EQ(live(s).at(0).id, music);
  EXPECT_TRUE(s.isPlaying());

  // play() restarts the clip and still leaves a one-shot alone.
  s.playOneShot(shot);
  s.play();
  EXPECT_EQ(s.time(), 0);
  frame();
  const auto now = live(s);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now.at(0).clip->name, "slice");
  EXPECT_EQ(now.at(1).clip->name, "music");
  // Restarting made a new voice instead of rewinding the old one, so it now stands behind the
  // one-shot in the list.
  EXPECT_NE(now.at(1).id, music);

  s.stop();
  EXPECT_FALSE(s.isPlaying());
  frame();
  EXPECT_TRUE(live(s).empty());
}

TEST_F(AudioTest, GainAppliesEveryVolume) {
  struct Row {
    const char* name;
    float listener;
    float volume;
    bool mute;
    bool ignoreListener;
    float oneShotScale;  // 0: the source's own clip
    float gain;
  };
  // The factors multiply: 0.5 * 0.8 * 0.5 = 0.2 for the scaled one-shot. Ignoring the listener
  // only takes its factor out, so mute still gives 0. The last row would be 3 without the limit.
  const Row rows[] = {
      {"source times listener", 0.5f, 0.8f, false, false, 0, 0.4f},
      {"listener at 0 silences it", 0, 0.8f, false, false, 0, 0},
      {"ignoring the listener at 0", 0, 0.8f, false, true, 0, 0.8f},
      {"mute wins over ignoring", 1, 0.8f, true, true, 0, 0},
      {"a one-shot's scale multiplies", 0.5f, 0.8f, false, false, 0.5f, 0.2f},
      {"volumes stop at 1", 2, 1.5f, false, false, 0, 1},
  };
  const auto clip = audio().registerClip("hum", 5);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Voices of earlier rows are still sounding, since the clip lasts 5 s. Looking voices up by
    // source keeps them out of this row's count.
    audio().volume = row.listener;
    auto& s = source(row.name, clip);
    s.volume = row.volume;
    s.mute = row.mute;
    s.ignoreListenerVolume = row.ignoreListener;
    row.oneShotScale > 0 ? s.playOneShot(clip, row.oneShotScale) : s.play();
    frame();
    ASSERT_EQ(live(s).size(), 1u);
    EXPECT_FLOAT_EQ(live(s).at(0).gain, row.gain);
  }
}

TEST_F(AudioTest, TurningTheListenerDownLeavesSourcesThatIgnoreIt) {
  const auto clip = audio().registerClip("theme", 30);
  auto& plain = source("plain", clip);
  auto& menu = source("menu", clip);
  plain.volume = menu.volume = 0.7f;
  menu.ignoreListenerVolume = true;
  plain.play();
  menu.play();
  frame();
  // Changed while both are already sounding: gain is worked out again for running voices, not
  // fixed when play is called.
  audio().volume = 0;
  frame();
  EXPECT_FLOAT_EQ(live(plain).at(0).gain, 0);
  EXPECT_FLOAT_EQ(live(menu).at(0).gain, 0.7f);
  EXPECT_TRUE(plain.isPlaying()) << "a silent sound still runs its time";
}

TEST_F(AudioTest, ASourceThatLeavesStopsAllItsVoices) {
  struct Row {
    const char* name;
    std::function<void(eng::World&, eng::AudioSource&)> leave;
  };
  const Row rows[] = {
      {"stopped", [](eng::World&, eng::AudioSource& s) { s.stop(); }},
      {"disabled", [](eng::World&, eng::AudioSource& s) { s.setEnabled(false); }},
      {"deactivated", [](eng::World&, eng::AudioSource& s) { s.object().setActive(false); }},
      {"destroyed", [](eng::World& w, eng::AudioSource& s) { w.destroy(s.object()); }},
  };
  const auto loop = audio().registerClip("engine", 2);
  const auto shot = audio().registerClip("beep", 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& s = source(row.name, loop);
    // Taken first because the last row destroys the source, after which s must not be touched. For
    // the same reason the checks below compare ids and do not call live(s).
    const eng::Id id = s.id();
    s.loop = true;
    s.play();
    s.playOneShot(shot);
    frame();
    ASSERT_EQ(live(s).size(), 2u);
    row.leave(world(), s);
    frame();
    size_t sounding = 0;
    for (const eng::Voice& v : audio().voices()) sounding += v.source == id && !v.stopped;
    EXPECT_EQ(sounding, 0u);
    EXPECT_EQ(listed(id), 2u) << "a device is shown each stop before the voice goes";
    // The stops have been shown for a frame by now, so the entries must go, or the list would grow
    // with each sound.
    frames(2);
    EXPECT_EQ(listed(id), 0u);
  }
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  auto& o = world().create("door");
  // Inactive before the source is added, so the clip can be set before the source is first
  // enabled. No frame runs in this test: starting and stopping show at once.
  o.setActive(false);
  auto& s = o.add<eng::AudioSource>();
  s.clip = audio().registerClip("creak", 3);
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlace) {
  struct Row {
    const char* name;
    bool listener;  // the listener's pause rather than the source's
    // A paused source says it is not playing; one held by the listener's pause still says it is.
    bool playingWhileHeld;
  };
  const Row rows[] = {{"the source's pause", false, false}, {"the listener's pause", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& s = source(row.name, audio().registerClip("tick", 1));
    s.play();
    frames(15);
    row.listener ? void(audio().pause = true) : s.pause();
    // Two seconds, longer than the whole clip, so a clock that ran on through the pause would have
    // ended it.
    frames(120);
    EXPECT_EQ(s.isPlaying(), row.playingWhileHeld);
    EXPECT_NEAR(s.time(), 0.25, 1e-9);
    EXPECT_TRUE(live(s).at(0).paused);
    row.listener ? void(audio().pause = false) : s.unpause();
    // 15 frames ran before the pause, which leaves 45 of the clip's 60: it still plays after 44
    // and ends with the next.
    frames(44);
    EXPECT_TRUE(s.isPlaying());
    frame();
    EXPECT_FALSE(s.isPlaying()) << "the 0.75 s left ran after the pause";
  }
}

TEST_F(AudioTest, FaultsAreLoggedOnceAndTheGameGoesOnSilent) {
  audio().reportNoDevice();
  audio().reportNoDevice();
  EXPECT_EQ(engine.log.count("sound: no audio device, running silent"), 1u);
  EXPECT_TRUE(audio().silent());

  // Silent or not, the model keeps its time.
  auto& s = source("speaker", audio().registerClip("chime", 0.5));
  s.play();
  frames(29);
  EXPECT_TRUE(s.isPlaying());

  // Asking for a clip nobody registered still gives a usable handle, with no length. Playing it is
  // logged once by name, however often it is tried.
  auto& ghost = source("ghost", audio().clip("unknown"));
  ghost.play();
  ghost.play();
  EXPECT_FALSE(ghost.isPlaying()) << "a clip with no length has already ended";
  EXPECT_EQ(engine.log.count("\"unknown\""), 1u);

  // A handle taken before its clip was registered learns the length.
  const auto early = audio().clip("late");
  audio().registerClip("late", 2);
  EXPECT_EQ(early->length, 2);
}

}  // namespace
