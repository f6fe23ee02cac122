#pragma once
// A fresh engine per test, driven by exact frame times; no clock, no sleeping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace test {

struct EngineFixture : ::testing::Test {
  eng::Engine engine;

  EngineFixture() { engine.settings.openInMemory(); }

  // Objects go while the derived fixture's members (recorders) still exist: their hooks may
  // write into them on the way out.
  void TearDown() override {
    for (eng::Object* root : std::vector<eng::Object*>(engine.world.roots())) engine.world.destroy(*root);
    engine.world.flushDestroyed();
  }

  void frame(double dt = 1.0 / 60.0) {
    eng::FrameInput in;
    in.dt = dt;
    engine.tick(in);
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Runs frames of dt until `seconds` of unscaled time have passed since the test began.
  void runUntil(double seconds, double dt = 1.0 / 60.0) {
    while (engine.time.unscaledTime + 1e-9 < seconds) frame(dt);
  }
  eng::World& world() { return engine.world; }
  // The camera scenes look through, tagged as the main one, ten units in front of the scene.
  eng::Camera& mainCamera(float orthographicSize = 5.f, glm::vec3 position = {0.f, 0.f, -10.f}) {
    eng::Object& cam = engine.world.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform.setLocalPosition(position);
    auto& camera = cam.add<eng::Camera>();
    camera.orthographicSize = orthographicSize;
    return camera;
  }
};

// Records (frame, who, hook) lines so a test can compare the whole order at once.
struct Recorder {
  std::vector<std::string> lines;
  void add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
  void clear() { lines.clear(); }
};

}  // namespace test
