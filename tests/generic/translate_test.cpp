// Command translation and replacement on the generic driver: templates put
// into records, records expanded into command lines, the values an edit
// dialog shows and turns back, and a recorded job that translates into the
// very bytes the same job sent to a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/plot_resolution.h"
#include "generic/read_generic_setup.h"
#include "generic/transform.h"
#include "tesout/nc_record.h"
#include "support/transform_fixture.h"
#include "transport/output_channel.h"

using transform_test::DeviceBase;

namespace {

// Runs command records through DEV_TranslateCommand, which gives an empty text its template and
// expands a text that already holds conversions with the record's values. DEV_ReplaceLine and
// DEV_ReplaceArc turn coordinates into the numbers shown in a command and back again. Each test
// opens a device ini before DEV_Load, and most also run an empty job so that the settings are
// read. The last test draws one job twice, once to a file and once as records, and expects the
// translated records to equal the file. Settings, capture mode and recording mode are shared
// driver state, so the tests check or reset them.
constexpr double kPi = 3.14159265358979323846;

// The setup lines must stay ahead of [Port Setup] to count as [Setup] keys, and the generic lines
// come last, under [Generic]. The file name and extension given here make up the out.plt that
// RunToFile reads.
std::string GenericIni(const std::string& setup, const std::string& generic) {
  return "[Setup]\nplottername=Gen\nGeneric=1\npage=24000,12000,1000\nSkipFileDialog=2\n" + setup +
         "\n[Port Setup]\nPort=6\nPath=@BASE@\nFile Name=out\nExtension=plt\n[Generic]\n" + generic + "\n";
}

// A generic device, loaded, with one job started and ended so that its
// settings are read.
class GenericDevice {
 public:
  GenericDevice(const std::string& setup, const std::string& generic) : base_(GenericIni(setup, generic)) {
    base_.Open();
    loaded_ = DEV_Load();
    JobRecord job{};
    DEV_Initial(job);
    DEV_EndJob(0);
  }
  // The destructor body runs before base_ is destroyed, so the device is unloaded while its
  // DeviceBase still exists.
  ~GenericDevice() { DEV_Unload(); }
  int32_t loaded() const { return loaded_; }

 private:
  DeviceBase base_;
  int32_t loaded_ = 0;
};

// Fields not set here are zero. The text is copied through "%s" so that its own conversions
// survive as characters, and snprintf cuts it at the size of the record's field.
NcCommandRecord LineRecord(int pen, double sx, double sy, double ex, double ey, const char* text = "") {
  NcCommandRecord r{};
  r.Kind = kNcLine;
  r.PenState = pen;
  r.StartX = sx;
  r.StartY = sy;
  r.EndX = ex;
  r.EndY = ey;
  std::snprintf(r.Text, sizeof r.Text, "%s", text);
  return r;
}

TEST(Translate, LineRecordTakesItsTemplateThenItsValues) {
  GenericDevice d("XYMoveAbs=0", "MoveDn=PD%.0lf,%.0lf;\nMoveUp=PU%.0lf,%.0lf;\nTerm=\\r\\n");
  ASSERT_EQ(d.loaded(), 1);
  NcCommandRecord r = LineRecord(1, 1000, 1000, 1500, 800);
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, "PD%.0lf,%.0lf;\r\n");
  EXPECT_FALSE(CaptureMode());
  // The text now holds conversions, so the second call fills them in. With relative moves the
  // values are 1500 - 1000 = 500 and 800 - 1000 = -200.
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, "PD500,-200;\r\n");
  EXPECT_FALSE(CaptureMode());

  // Pen state 0 selects MoveUp where 1 selected MoveDn.
  NcCommandRecord up = LineRecord(0, 0, 0, 10, 20);
  DEV_TranslateCommand(&up);
  EXPECT_STREQ(up.Text, "PU%.0lf,%.0lf;\r\n");
}

TEST(Translate, AbsoluteMovesShowTheEndPoint) {
  GenericDevice d("XYMoveAbs=1", "MoveDn=PD%.0lf,%.0lf;");
  NcCommandRecord r = LineRecord(1, 1000, 1000, 1500, 800, "PD%.0lf,%.0lf;");
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, "PD1500,800;");
}

TEST(Translate, CaptureModeIsOffAfterwardsAndJobsSendAgain) {
  GenericDevice d("", "MoveDn=PD%.0lf,%.0lf;\nMove3d=Z%.0lf,%.0lf,%.0lf,%.0lf;");
  // Static storage lets the lambda below use the string without capturing it.
  static std::string captured;
  captured.clear();
  TsSetPort([](const void* block, intptr_t) {
    // A block starts with its length in two bytes, low byte first, and the data follows from the
    // third byte.
    const unsigned char* b = static_cast<const unsigned char*>(block);
    captured.append(reinterpret_cast<const char*>(b + 2), b[0] | (b[1] << 8));
  }, 0);
  OutputJobRecord job{};
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  NcCommandRecord records[] = {LineRecord(1, 0, 0, 1, 1), LineRecord(1, 0, 0, 1, 1, "PD%.0lf,%.0lf;")};
  // This record has an empty text, so it takes the Move3d template, while the second one already
  // has conversions to expand. Both paths have to leave capture mode off.
  records[0].Kind = kNcLine3d;
  NcCommandRecord plain{};
  std::snprintf(plain.Text, sizeof plain.Text, "IN;");
  for (NcCommandRecord& r : records) {
    DEV_TranslateCommand(&r);
    EXPECT_FALSE(CaptureMode());
  }
  DEV_TranslateCommand(&plain);
  EXPECT_FALSE(CaptureMode());
  EXPECT_STREQ(plain.Text, "IN;");
  // This is the one command meant to reach the port. Any output leaking from the translations
  // above would appear in front of it in the captured string.
  FormatCommand(LoadedTemplate(TemplateId::MoveDn), {7, 8});
  EndPrinter(nullptr);
  EXPECT_EQ(captured, "PD7,8;");
}

struct ArcCase {
  const char* setup;
  int kind;
  const char* text;
  const char* shown;
};

class TranslateArcs : public ::testing::TestWithParam<ArcCase> {};

// Relative values are measured from the start (100, 200), so the end becomes (200, 0) and the
// centre (100, 0). AbsArcEndPoint and AbsArcCenter each switch just their own pair back to
// absolute while ArcAbs is 0.
TEST_P(TranslateArcs, EndPointAndCentreAsTheArcSettingsSay) {
  const ArcCase& c = GetParam();
  GenericDevice d(c.setup, "");
  NcCommandRecord r{};
  r.Kind = c.kind;
  r.StartX = 100;
  r.StartY = 200;
  r.EndX = 300;
  r.EndY = 200;
  r.CenterX = 200;
  r.CenterY = 200;
  // The sweep is in radians, here -90 degrees. ArcAngleMult=100 makes it -9000, which "%.0lf"
  // prints as it is and "%.2lf" scales by 0.01 back to -90.00.
  r.Sweep = -1.5707963267948966;
  std::snprintf(r.Text, sizeof r.Text, "%s", c.text);
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslateArcs,
    ::testing::Values(
        ArcCase{"ArcAbs=1", kNcArcCW, "CW%.0lf,%.0lf,%.0lf,%.0lf;", "CW300,200,200,200;"},
        ArcCase{"ArcAbs=0", kNcArcCCW, "CC%.0lf,%.0lf,%.0lf,%.0lf;", "CC200,0,100,0;"},
        ArcCase{"ArcAbs=0\nAbsArcEndPoint=1", kNcArcCW, "CW%.0lf,%.0lf,%.0lf,%.0lf;", "CW300,200,100,0;"},
        ArcCase{"ArcAbs=0\nAbsArcCenter=1", kNcArcCW, "CW%.0lf,%.0lf,%.0lf,%.0lf;", "CW200,0,200,200;"},
        // Centre arcs: centre, angle × ArcAngleMult, end.
        ArcCase{"ArcAbs=0\nArcAngleMult=100", kNcRelArc, "AR%.0lf,%.0lf,%.0lf,%.0lf,%.0lf;",
                "AR100,0,-9000,200,0;"},
        ArcCase{"ArcAbs=1\nArcAngleMult=1", kNcAbsArc, "AA%.0lf,%.0lf,%.0lf,%.0lf,%.0lf;",
                "AA200,200,-90,300,200;"},
        ArcCase{"ArcAbs=1\nArcAngleMult=100", kNcAbsArc, "AA%.0lf,%.0lf,%.2lf;", "AA200,200,-90.00;"}));

TEST(Translate, ArcSettingsAreReadAgainFromTheDevice) {
  GenericDevice d("ArcAbs=0", "ArcCW=CW%.0lf,%.0lf,%.0lf,%.0lf;");
  NcCommandRecord r{};
  r.Kind = kNcArcCW;
  r.StartX = 100;
  r.EndX = 300;
  r.CenterX = 200;
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, "CW%.0lf,%.0lf,%.0lf,%.0lf;");
  std::snprintf(r.Text, sizeof r.Text, "CW%%.0lf,%%.0lf,%%.0lf,%%.0lf;");
  // The job's settings are changed to the device's, whatever they were.
  Settings().arcAbs = 1;
  DEV_TranslateCommand(&r);
  EXPECT_STREQ(r.Text, "CW200,0,100,0;");
  // The value read from the device stays in the settings after the call; it is not just used for
  // this one translation.
  EXPECT_EQ(Settings().arcAbs, 0);
}

TEST(Translate, KindsWithoutTemplateStayAsTheyAre) {
  GenericDevice d("", "MoveDn=PD;");
  // The int{} conversions give the list one element type, since enumerators mixed with a plain 7
  // would not deduce.
  for (int kind : {int{kNcPlain}, int{kNcToolChange}, int{kNcNoArc}, 7}) {
    NcCommandRecord r{};
    r.Kind = kind;
    std::snprintf(r.Text, sizeof r.Text, "SP1;");
    DEV_TranslateCommand(&r);
    EXPECT_STREQ(r.Text, "SP1;");
    NcCommandRecord empty{};
    empty.Kind = kind;
    DEV_TranslateCommand(&empty);
    EXPECT_STREQ(empty.Text, "");
    EXPECT_FALSE(CaptureMode());
  }
}

struct ReplaceCase {
  const char* setup;
  int kind;
  const char* text;
  double shown[3];  // of the record's end point (2540, -1270, 500) from (1000, 1000, 100)
};

class ReplaceLine : public ::testing::TestWithParam<ReplaceCase> {};

// Direction 0 turns world values into the command's numbers and direction 1 reverses it. The
// record itself supplies the start point and the factors both times, so the round trip must return
// the original end point.
TEST_P(ReplaceLine, ShowsTheDeviceNumbersAndTurnsThemBack) {
  const ReplaceCase& c = GetParam();
  GenericDevice d(c.setup, "");
  NcCommandRecord r = LineRecord(1, 1000, 1000, 2540, -1270, c.text);
  r.Kind = c.kind;
  r.StartZ = 100;
  r.EndZ = 500;
  double x = r.EndX, y = r.EndY, z = r.EndZ;
  DEV_ReplaceLine(&x, &y, &z, &r, 0);
  EXPECT_NEAR(x, c.shown[0], 1e-9);
  EXPECT_NEAR(y, c.shown[1], 1e-9);
  EXPECT_NEAR(z, c.shown[2], 1e-9);
  DEV_ReplaceLine(&x, &y, &z, &r, 1);
  EXPECT_NEAR(x, 2540, 1e-9);
  EXPECT_NEAR(y, -1270, 1e-9);
  EXPECT_NEAR(z, 500, 1e-9);
  // Any other direction leaves the values alone.
  DEV_ReplaceLine(&x, &y, &z, &r, 2);
  EXPECT_EQ(x, 2540);
}

// In the first row X is (2540 - 1000) * 0.001 = 1.54, and Z stays at 400 because the template has
// no third conversion. Divisor=40 gives 1540 / 40 = 38.5. The arc record in the last row gets the
// relative differences but no template factors.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceLine,
    ::testing::Values(
        ReplaceCase{"XYMoveAbs=0\nZMoveAbs=0", kNcLine, "PD%.3lf,%.3lf;", {1.54, -2.27, 400}},
        ReplaceCase{"XYMoveAbs=1\nZMoveAbs=1", kNcLine, "PD%.1lf,%.2lf;", {254, -12.7, 500}},
        ReplaceCase{"XYMoveAbs=1\nZMoveAbs=0", kNcLine3d, "Z%.1lf,%.0lf,%.2lf,%d;", {254, -1270, 4}},
        ReplaceCase{"XYMoveAbs=0\nZMoveAbs=1\nDivisor=40", kNcLine3d, "Z%.1lf,%.1lf,%.1lf;",
                    {38.5, -56.75, 12.5}},
        ReplaceCase{"XYMoveAbs=0\nZMoveAbs=0", kNcArcCW, "PD%.3lf,%.3lf;", {1540, -2270, 400}}));

TEST(ReplaceLine, ThreeDecimalsOfARelativeMove) {
  GenericDevice d("XYMoveAbs=0", "");
  NcCommandRecord r = LineRecord(1, 0, 0, 2540, 0, "PD%.3lf,%.3lf;");
  double x = r.EndX, y = r.EndY, z = 0;
  DEV_ReplaceLine(&x, &y, &z, &r, 0);
  EXPECT_DOUBLE_EQ(x, 2.54);
  // This stands for a number edited in the dialog. Going back divides by 0.001 and adds the start
  // of 0, which gives 3000.
  x = 3.0;
  DEV_ReplaceLine(&x, &y, &z, &r, 1);
  EXPECT_DOUBLE_EQ(x, 3000);
}

// Only the end point is converted, with the factors of the first two conversions. Relative to
// (1000, 1000) the point (3000, 500) shows as 2.0 and -0.5, and as an absolute point it shows as
// 3.0 and 0.5.
TEST(ReplaceArc, TheTemplatesFirstPairThereAndBack) {
  struct Case {
    const char* setup;
    double shown[2];
  };
  for (const Case& c : {Case{"ArcAbs=0\nAbsArcEndPoint=0", {2.0, -0.5}}, Case{"ArcAbs=1", {3.0, 0.5}},
                        Case{"ArcAbs=0\nAbsArcEndPoint=1", {3.0, 0.5}}}) {
    GenericDevice d(c.setup, "");
    NcCommandRecord r{};
    r.Kind = kNcArcCW;
    r.StartX = 1000;
    r.StartY = 1000;
    std::snprintf(r.Text, sizeof r.Text, "CW%%.3lf,%%.3lf,%%.3lf,%%.3lf;");
    double x = 3000, y = 500;
    DEV_ReplaceArc(&x, &y, &r, 0);
    EXPECT_NEAR(x, c.shown[0], 1e-12) << c.setup;
    EXPECT_NEAR(y, c.shown[1], 1e-12) << c.setup;
    DEV_ReplaceArc(&x, &y, &r, 1);
    EXPECT_NEAR(x, 3000, 1e-9) << c.setup;
    EXPECT_NEAR(y, 500, 1e-9) << c.setup;
  }
}

// The factor between the stars is 0, so X shows as 0 and the original cannot be recovered. Turning
// back would divide by zero; instead the 12 has to stay as entered and finite.
TEST(ReplaceLine, AFactorOfZeroIsNotTurnedBack) {
  GenericDevice d("XYMoveAbs=1", "");
  NcCommandRecord r = LineRecord(1, 0, 0, 40, 50, "PD%.2*0*lf,%.0lf;");
  double x = 40, y = 50, z = 0;
  DEV_ReplaceLine(&x, &y, &z, &r, 0);
  EXPECT_EQ(x, 0);
  x = 12;
  DEV_ReplaceLine(&x, &y, &z, &r, 1);
  EXPECT_EQ(x, 12);
  EXPECT_TRUE(std::isfinite(x));
}

// A small job on a generic device: moves, lines, arcs and 3-D moves.
void DrawJob() {
  // The transform is shared state, so it is set up afresh before each run. Otherwise the recorded
  // run could start from the position and origin the direct run left behind.
  SetPlotResol(1016, 0, 0, 0);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  JobRecord job{};
  job.pen.rows[kRowArcSupport][0] = 1;
  DEV_Initial(job);
  // The driver calls take pointers, so these wrappers give the coordinates an address and allow
  // plain numbers below.
  auto moveTo = [](double x, double y) { DEV_PlotMoveTo(&x, &y); };
  auto lineTo = [](double x, double y) { DEV_PlotLineTo(&x, &y); };
  moveTo(1, 1);
  lineTo(5, 1);
  lineTo(5, 4.5);
  HostArcRecord arc{};
  arc.CenterX = 4;
  arc.CenterY = 4.5;
  arc.Radius = 1;
  arc.StartX = 5;
  arc.StartY = 4.5;
  arc.EndX = 3;
  arc.EndY = 4.5;
  arc.Sweep = kPi;
  arc.MidX = 4;
  arc.MidY = 5.5;
  // A return of 0 means the arc was not taken, and a straight line to its end point keeps the path
  // connected in that case.
  if (DEV_PlotArcTo(&arc) == 0) lineTo(3, 4.5);
  // The same record is reused for the lower half of the circle, from (3, 4.5) through (4, 3.5)
  // back to (5, 4.5). StartY and EndY keep their 4.5.
  arc.StartX = 3;
  arc.EndX = 5;
  arc.CenterY = 4.5;
  arc.MidY = 3.5;
  arc.Sweep = kPi;
  if (DEV_PlotArcTo(&arc) == 0) lineTo(5, 4.5);
  moveTo(10, 10);
  lineTo(12.5, 10.25);
  DEV_Set3dMode(1);
  double x = 13, y = 11, z = 0.5;
  DEV_Plot3dTo(&x, &y, &z);
  x = 14, z = 0.25;
  DEV_Plot3dTo(&x, &y, &z);
  DEV_Set3dMode(0);
  moveTo(0, 0);
  DEV_EndJob(0);
}

std::string RunToFile(const std::string& dir) {
  OutputJobRecord job{};
  // EXPECT is used because ASSERT returns without a value and so does not compile in a function
  // that returns a string.
  EXPECT_EQ(StartPrinter(nullptr, 1, &job), 1);
  DrawJob();
  EndPrinter(nullptr);
  return ReadWholeFile(dir + "/out.plt");
}

std::vector<NcCommandRecord> RunRecorded(const std::string& dir) {
  // Recording is switched on before StartPrinter and off only after EndPrinter, so the whole job
  // is recorded and later jobs go to their normal output again.
  SetRecordingMode(true);
  OutputJobRecord job{};
  EXPECT_EQ(StartPrinter(nullptr, 1, &job), 1);
  DrawJob();
  EndPrinter(nullptr);
  SetRecordingMode(false);
  std::string bytes = ReadWholeFile(dir + "/simfile.sim");
  // The file is read as raw records laid end to end. The division drops an incomplete last record,
  // and an empty file gives an empty vector, which the caller checks for.
  std::vector<NcCommandRecord> records(bytes.size() / sizeof(NcCommandRecord));
  std::memcpy(records.data(), bytes.data(), records.size() * sizeof(NcCommandRecord));
  return records;
}

struct StreamCase {
  const char* name;
  const char* setup;
};

class RecordedJob : public ::testing::TestWithParam<StreamCase> {};

TEST_P(RecordedJob, TranslatesIntoTheBytesSentDirectly) {
  const char* generic =
      "StartJob=IN;\nEndJob=SP0;\nPenUp=PU;\nPenDn=PD;\nMoveUp=PU%.0lf,%.0lf;\nMoveDn=PD%.0lf,%.0lf;\n"
      "ArcCW=CW%.1lf,%.1lf,%.1lf,%.1lf;\nArcCCW=CC%.1lf,%.1lf,%.1lf,%.1lf;\n"
      "AbsArc=AA%.0lf,%.0lf,%.2lf,%.0lf,%.0lf;\nRelArc=AR%.0lf,%.0lf,%.2lf,%.0lf,%.0lf;\n"
      "Move3d=Z%.0lf,%.0lf,%.0lf,%.0lf;\nMode3d=M3;\nMode2d=M2;\nTerm=\\n";
  DeviceBase base(GenericIni(GetParam().setup, generic));
  base.Open();
  ASSERT_EQ(DEV_Load(), 1);
  std::string direct = RunToFile(base.dir());
  std::vector<NcCommandRecord> records = RunRecorded(base.dir());
  ASSERT_FALSE(records.empty());
  std::string translated;
  int geometric = 0;
  // Each record is copied because translation overwrites its text. One call is enough, as recorded
  // texts already carry their conversions. The label goes in front of the text to rebuild the line
  // as it was sent.
  for (NcCommandRecord r : records) {
    if (r.Kind == kNcLine || r.Kind == kNcLine3d || r.Kind > 0) ++geometric;
    DEV_TranslateCommand(&r);
    translated += std::string(r.Label) + r.Text;
  }
  // Without this count the comparison could pass on a job made up only of plain commands, where
  // nothing needs expanding.
  EXPECT_GT(geometric, 5);
  EXPECT_EQ(translated, direct);
  EXPECT_NE(direct.find("PD"), std::string::npos);
  DEV_Unload();
}

// The rows vary relative and absolute moves, arc centres and SendDouble, since each changes which
// numbers a record must carry to reproduce the output. The lambda puts the row's name into the
// test name, as in Devices/RecordedJob.TranslatesIntoTheBytesSentDirectly/mixedArcs, so names must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Devices, RecordedJob,
    ::testing::Values(StreamCase{"relative", "XYMoveAbs=0\nZMoveAbs=0\nArcAbs=0\nBufferPenUps=0"},
                      StreamCase{"absolute", "XYMoveAbs=1\nZMoveAbs=1\nArcAbs=1"},
                      StreamCase{"mixedArcs", "XYMoveAbs=0\nArcAbs=0\nAbsArcCenter=1\nMoveAfterArc=1"},
                      StreamCase{"doubleRelative", "SendDouble=1\nXYMoveAbs=0\nZMoveAbs=0\nArcAbs=0"},
                      StreamCase{"doubleAbsolute", "SendDouble=1\nXYMoveAbs=1\nArcAbs=1\nArcAngleMult=1"}),
    [](const ::testing::TestParamInfo<StreamCase>& i) { return i.param.name; });

}  // namespace
