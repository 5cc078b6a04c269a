// The contour buffer keeps a contour of any length for its later passes:
// what comes back is what went in, in order, however much of it had to go
// to the temporary file, and as often as it is asked for.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pipeline/contour_buffer.h"
#include "support/e2e_process.h"

namespace {

// The commands of a contour of n steps: lines, arcs and 3-D lines in turn,
// every field that a step keeps different from the others.
std::vector<DesignCommand> Contour(int n, double offset) {
  std::vector<DesignCommand> steps;
  for (int i = 0; i < n; ++i) {
    DesignCommand c;
    c.op = i % 3 == 0 ? DesignOp::Line : i % 3 == 1 ? DesignOp::Arc : DesignOp::Line3d;
    c.x = offset + i;
    c.y = offset - i * 0.5;
    c.z = i * 0.01;
    c.cx = i + 0.25;
    c.cy = i - 0.25;
    c.clockwise = i % 2 == 0;
    c.start_x = i - 1.0;
    c.start_y = i + 1.0;
    steps.push_back(c);
  }
  return steps;
}

std::string Text(const DesignCommand& c) {
  return std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
         std::to_string(c.z) + " c" + std::to_string(c.cx) + "," + std::to_string(c.cy) + (c.clockwise ? " cw" : " ccw") +
         " s" + std::to_string(c.start_x) + "," + std::to_string(c.start_y);
}

std::vector<std::string> Texts(const std::vector<DesignCommand>& steps) {
  std::vector<std::string> texts;
  for (const DesignCommand& c : steps) texts.push_back(Text(c));
  return texts;
}

std::vector<std::string> Replayed(ContourBuffer* buffer) {
  std::vector<std::string> texts;
  std::string error;
  EXPECT_TRUE(buffer->Replay(
      [&](const DesignCommand& c) {
        texts.push_back(Text(c));
        return true;
      },
      &error))
      << error;
  return texts;
}

// $TMPDIR for the life of the object.
class TmpDirSetting {
 public:
  explicit TmpDirSetting(const std::string& value) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpDirSetting() {
    if (had_) setenv("TMPDIR", old_.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  bool had_ = false;
  std::string old_;
};

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

TEST(ContourBuffer, GivesBackEveryStepInOrderWhereverItWasKept) {
  const struct {
    std::size_t memory_steps;
    int steps;
    std::size_t spilled;
  } cases[] = {
      {ContourBuffer::kDefaultMemorySteps, 50, 0},
      {50, 50, 0},      // exactly at the bound
      {49, 50, 1},      // one beyond it
      {0, 50, 50},      // all in the file
      {3, 2500, 2497},  // in the file across several chunks, the last one partly filled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory_steps) + " in memory, " + std::to_string(c.steps) + " steps");
    TempDir tmp;
    TmpDirSetting setting(tmp.path());
    ContourBuffer buffer(c.memory_steps);
    // Two contours one after the other, the second shorter: nothing of the
    // first comes back with it.
    for (int round = 0; round < 2; ++round) {
      std::vector<DesignCommand> steps = Contour(c.steps - round * c.steps / 2, round * 1000.0);
      std::string error;
      for (const DesignCommand& s : steps) ASSERT_TRUE(buffer.Add(s, &error)) << error;
      EXPECT_EQ(buffer.size(), steps.size());
      if (round == 0) {
        EXPECT_EQ(buffer.spilled(), c.spilled);
      }
      // Each later pass asks again.
      EXPECT_EQ(Replayed(&buffer), Texts(steps));
      EXPECT_EQ(Replayed(&buffer), Texts(steps));
      buffer.Clear();
      EXPECT_EQ(buffer.size(), 0u);
    }
    // The temporary file has no name: nothing is left to clean up.
    EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{});
  }
}

TEST(ContourBuffer, ReplayStopsWhenThePlayerSaysSo) {
  for (std::size_t memory_steps : {std::size_t{100}, std::size_t{2}}) {
    ContourBuffer buffer(memory_steps);
    std::string error;
    for (const DesignCommand& s : Contour(10, 0)) ASSERT_TRUE(buffer.Add(s, &error));
    int played = 0;
    EXPECT_TRUE(buffer.Replay([&](const DesignCommand&) { return ++played < 4; }, &error));
    EXPECT_EQ(played, 4) << memory_steps;
  }
}

TEST(ContourBuffer, ALongContourWithNowhereToGoIsAnError) {
  TempDir tmp;
  TmpDirSetting setting(tmp / "missing");
  ContourBuffer roomy(100);
  std::string error;
  for (const DesignCommand& s : Contour(100, 0)) EXPECT_TRUE(roomy.Add(s, &error));
  EXPECT_EQ(error, "");

  ContourBuffer tight(2);
  bool added = true;
  std::vector<DesignCommand> steps = Contour(3000, 0);
  for (std::size_t i = 0; i < steps.size() && added; ++i) added = tight.Add(steps[i], &error);
  // Spilled steps are written a chunk at a time; the replay writes the rest.
  if (added) added = tight.Replay([](const DesignCommand&) { return true; }, &error);
  EXPECT_FALSE(added);
  EXPECT_EQ(error.rfind("a contour too long to hold in memory: cannot create a temporary file in " + tmp / "missing" + ": ", 0),
            0u)
      << error;
}

}  // namespace
