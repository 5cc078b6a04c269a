// The command store over the recording file: damaged files opened as far
// as they are whole, the store operations, and removal that a SIGKILL at
// any moment leaves as the old or the new store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ncmanager/arc_geometry.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/scripted_user.h"
#include "support/nc_base.h"

namespace {

// The records chain end to start: the first line ends at 100,0, the second at 100,200, the arc at
// 0,300, and the last line runs on to 50,50. Records 0 and 4 are plain, and record 4 alone has no
// label.
std::vector<NcCommandRecord> Job() {
  return {PlainRecord("G90\n", "N10 "),         LineRecord(0, 0, 100, 0, 0, "N20 "),
          LineRecord(100, 0, 100, 200, 1, "N30 "), ArcRecordFrom(100, 200, 0, 300, 1.0, "N40 "),
          PlainRecord("M5\n"),                   LineRecord(0, 300, 50, 50, 1, "N50 ")};
}

class Store : public ::testing::Test {
 protected:
  void Open(const std::vector<NcCommandRecord>& records, const std::string& tail = "") {
    base_.WriteRecords(records, tail);
    std::string error;
    ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
  }
  NcBase base_;
};

struct DamageCase {
  const char* name;
  void (*damage)(NcCommandRecord&);  // applied to record 1
  std::string tail;
  // Records left after opening: a partial tail costs none of the six, a bad record costs one.
  std::size_t kept;
  const char* reason;  // a part of the one message
};

const DamageCase kDamage[] = {
    {"Sound", [](NcCommandRecord&) {}, "", 6, nullptr},
    {"PartialTail", [](NcCommandRecord&) {}, std::string(17, 'x'), 6, "17 byte(s) of an incomplete command"},
    {"UnknownKind", [](NcCommandRecord& r) { r.Kind = 7; }, "", 5, "1 command(s) of an unknown kind"},
    {"UnterminatedLabel", [](NcCommandRecord& r) { std::memset(r.Label, 'N', sizeof r.Label); }, "", 5,
     "1 with an unterminated label"},
    {"UnterminatedText", [](NcCommandRecord& r) { std::memset(r.Text, 'G', sizeof r.Text); }, "", 5,
     "1 with an unterminated label or text"},
    {"NaN", [](NcCommandRecord& r) { r.EndX = std::numeric_limits<double>::quiet_NaN(); }, "", 5,
     "1 with a number out of range"},
    {"Huge", [](NcCommandRecord& r) { r.StartY = 1e300; }, "", 5, "1 with a number out of range"},
    {"HugeSweep", [](NcCommandRecord& r) { r.Sweep = -1e9; }, "", 5, "1 with a number out of range"},
};

TEST_F(Store, DamagedFilesOpenAsFarAsTheyAreWhole) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    std::vector<NcCommandRecord> records = Job();
    c.damage(records[1]);
    ui::script::ClearLog();
    Open(records, c.tail);
    EXPECT_EQ(OpenManager()->store.Count(), c.kept);
    // Checked while the manager is still open: opening itself cuts the file down to sound records
    // of 360 bytes, so five kept ones give 1800.
    EXPECT_EQ(ReadWholeFile(base_.SimFile()).size(), c.kept * 360);
    std::vector<std::string> boxes = ui::script::BoxLog();
    if (c.reason == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
      NcCommandRecord r{};
      ASSERT_TRUE(ReadCommand(c.kept - 1, &r));
      EXPECT_EQ(r.EndX, 50);  // the last record survived
    }
    CloseManager(false);
  }
}

TEST_F(Store, ReadCountAndPositions) {
  Open(Job());
  NcCommandRecord r{};
  EXPECT_TRUE(ReadCommand(5, &r));
  EXPECT_FALSE(ReadCommand(6, &r));
  // Entry i counts the labelled records before i. Record 4 has an empty label, so the count stays
  // at 4 for i = 5 and reaches 5 at i = 6.
  const int numbered[] = {0, 1, 2, 3, 4, 4, 5};
  for (std::size_t i = 0; i <= 6; ++i) EXPECT_EQ(CountNumbered(i), numbered[i]) << i;
  struct {
    std::size_t i;
    double x, y;
  } positions[] = {{0, 0, 0}, {1, 0, 0}, {2, 100, 0}, {3, 100, 200}, {4, 0, 300}, {5, 0, 300}};
  // A plain record moves nothing, so position 5 looks past record 4 to the arc's end at 0,300.
  for (const auto& p : positions) {
    NcPoint at = PositionBefore(p.i);
    EXPECT_EQ(at.x, p.x) << p.i;
    EXPECT_EQ(at.y, p.y) << p.i;
  }
  std::vector<NcCommandRecord> moved = Job();
  moved[0] = LineRecord(7, 8, 9, 9, 0);
  CloseManager(false);
  Open(moved);
  EXPECT_EQ(PositionBefore(0).x, 7);  // record 0's own start
  EXPECT_EQ(PositionBefore(0).y, 8);
}

// Line numbers of a long store come from counts kept every few hundred
// records, taken while the store is opened and checked (a damaged record
// left out): asked for anywhere, in any order, before and after changes at
// and around the counts' boundaries, they agree with a count from the start.
TEST_F(Store, LineNumbersOfALongStoreAgreeWithACountFromTheStart) {
  std::vector<NcCommandRecord> job;
  for (int i = 0; i < 1000; ++i) {
    job.push_back(i % 3 == 2 ? PlainRecord("M5\n") : LineRecord(i, 0, i + 1, 0, 1, "N10 "));
  }
  job[100].Kind = 7;  // left out when the store opens
  Open(job);
  ASSERT_EQ(OpenManager()->store.Count(), 999u);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<NcCommandRecord> now = base_.ReadRecords();
    std::vector<int> counted(now.size() + 1, 0);
    for (std::size_t i = 0; i < now.size(); ++i) counted[i + 1] = counted[i] + (now[i].Label[0] != '\0' ? 1 : 0);
    for (std::size_t i : {std::size_t{999}, std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{257},
                          std::size_t{511}, std::size_t{512}, std::size_t{700}, now.size()}) {
      if (i <= now.size()) {
        EXPECT_EQ(CountNumbered(i), counted[i]) << i;
      }
    }
  };
  check("opened");
  ASSERT_TRUE(RemoveCommand(256));
  check("a record at a boundary removed");
  NcCommandRecord labelled = LineRecord(0, 0, 1, 1, 1, "N10 ");
  ASSERT_TRUE(InsertCommandRecord(100, labelled));
  ASSERT_TRUE(InsertCommandRecord(600, PlainRecord("M3\n")));
  check("records inserted before and after it");
  ASSERT_TRUE(RemoveCommand(OpenManager()->store.Count() - 1));
  check("the last one cut off");
}

TEST(ArcGeometry, EndPointFormFindsCentreMidpointAndRadius) {
  // A quarter turn counterclockwise from 1,0 to 0,1 has its centre at the origin and radius 1; its
  // midpoint lies at 45 degrees, so both coordinates are the square root of 0.5.
  NcCommandRecord r{};
  r.StartX = 1;
  r.EndY = 1;
  r.Sweep = M_PI / 2;
  ArcFromEndPoint(&r);
  EXPECT_NEAR(r.CenterX, 0, 1e-12);
  EXPECT_NEAR(r.CenterY, 0, 1e-12);
  EXPECT_NEAR(r.MidX, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(r.MidY, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(r.Radius, 1, 1e-12);
  // The other form takes the centre, here 0,0 from the zeroed record, and turns the start by the
  // sweep to find the end.
  NcCommandRecord c{};
  c.StartX = 1;
  c.Sweep = M_PI / 2;
  ArcFromCentre(&c);
  EXPECT_NEAR(c.EndX, 0, 1e-12);
  EXPECT_NEAR(c.EndY, 1, 1e-12);
}

TEST_F(Store, ReconnectNextRecomputesAnArc) {
  std::vector<NcCommandRecord> job = Job();
  job[3] = ArcRecordFrom(100, 200, 0, 1, M_PI / 2);
  Open(job);
  EXPECT_EQ(ReconnectNext(3, NcPoint{1, 0, 5}, true), 3);
  NcCommandRecord r{};
  ASSERT_TRUE(ReadCommand(3, &r));
  EXPECT_EQ(r.StartX, 1);
  EXPECT_EQ(r.StartZ, 5);
  EXPECT_NEAR(r.CenterX, 0, 1e-12);
  EXPECT_NEAR(r.Radius, 1, 1e-12);
  EXPECT_EQ(ReconnectNext(4, NcPoint{3, 3, 0}, true), 5);  // the plain record is passed by
  EXPECT_EQ(ReconnectNext(6, NcPoint{}, true), kNoRecord);
}

TEST_F(Store, RemovingRecords) {
  struct Case {
    const char* name;
    std::size_t removed;
    double next_start_x, next_start_y;  // start of the record now at `removed` (when geometric)
  } cases[] = {{"First", 0, 0, 0}, {"Middle", 2, 100, 0}, {"BeforeAPlainOne", 3, 100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NcCommandRecord> job = Job();
    // The first record becomes geometric with a start other than 0,0, so its removal shows whether
    // that start passes to its successor.
    job[0] = LineRecord(-5, -6, 0, 0, 0);
    Open(job);
    ASSERT_TRUE(RemoveCommand(c.removed));
    std::vector<NcCommandRecord> after = base_.ReadRecords();
    ASSERT_EQ(after.size(), job.size() - 1);
    for (std::size_t i = 0; i < after.size(); ++i) {
      const NcCommandRecord& expected = job[i < c.removed ? i : i + 1];
      EXPECT_EQ(after[i].EndX, expected.EndX) << i;
      EXPECT_STREQ(after[i].Text, expected.Text) << i;
    }
    // The removed command's start passes to the next geometric one. With record 3 gone, index 3
    // holds the plain M5, so the search goes on to index 4, the last line, which now starts at
    // 100,200 instead of 0,300.
    std::size_t next = c.removed;
    while (after[next].Kind == kNcPlain) ++next;  // the command that now follows
    EXPECT_EQ(after[next].StartX, c.removed == 0 ? -5 : c.next_start_x);
    EXPECT_EQ(after[next].StartY, c.removed == 0 ? -6 : c.next_start_y);
    CloseManager(false);
  }
}

TEST_F(Store, RemovingTheLastRecordOnlyTruncates) {
  Open(Job());
  std::string before = ReadWholeFile(base_.SimFile());
  ASSERT_TRUE(RemoveCommand(5));
  // No record follows that would need a new start, so the first five must stay byte for byte.
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), before.substr(0, 5 * 360));
  EXPECT_FALSE(RemoveCommand(5));
}

TEST_F(Store, ASecondManagerCannotOpenAHeldStore) {
  Open(Job());
  CommandStore other;
  std::string error;
  EXPECT_FALSE(other.Open(base_.SimFile(), nullptr, &error));
  EXPECT_NE(error.find("in use by another NC manager"), std::string::npos);
}

// 30 removals of a middle record of a 20,000-record store, each killed at
// a different moment: the store is the old one or the new one every time.
TEST_F(Store, KilledRemovalLeavesTheOldOrTheNewStore) {
  std::vector<NcCommandRecord> job;
  for (int i = 0; i < 20000; ++i) job.push_back(LineRecord(i, 0, i + 1, 0, i % 3 == 0 ? 0 : 1));
  base_.WriteRecords(job);
  const std::string old_bytes = ReadWholeFile(base_.SimFile());
  std::string error;
  ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
  ASSERT_TRUE(RemoveCommand(10000));
  const std::string new_bytes = ReadWholeFile(base_.SimFile());
  // The child of each round opens the store itself, so this process must let go of it first.
  CloseManager(false);
  ASSERT_EQ(new_bytes.size(), old_bytes.size() - 360);

  int olds = 0, news = 0;
  // The delays run from 0 to 29 * 300 = 8700 microseconds.
  for (int round = 0; round < 30; ++round) {
    // Each round starts from the old bytes, since the round before may have completed its removal.
    WriteWholeFile(base_.SimFile(), old_bytes);
    // Kills spread over the removal.
    std::optional<std::string> after =
        StoreAfterKill(base_.SimFile(), [&] { RemoveCommand(10000); }, static_cast<unsigned>(round * 300));
    ASSERT_TRUE(after.has_value());
    const std::string& now = *after;
    bool is_old = now == old_bytes, is_new = now == new_bytes;
    EXPECT_TRUE(is_old || is_new) << "round " << round << ": " << now.size() << " bytes";
    olds += is_old;
    news += is_new;
  }
  // How the rounds split between old and new depends on timing, so the sum is checked and not the
  // split.
  EXPECT_EQ(olds + news, 30);
  // A replacement a killed remover left is no obstacle to the next one.
  std::string error2;
  ASSERT_TRUE(OpenManagerOnRecording(&error2)) << error2;
  EXPECT_TRUE(RemoveCommand(1));
}

}  // namespace
