// tesout query and tesout capture against the pseudo-terminal device: the
// page size the cutter reports, and a square digitized in protocol A that,
// written as a design and cut again, is the same square.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_process.h"

#ifdef TES_HAVE_SERIAL_SIMULATOR
#include "support/serial_simulator.h"
#endif

namespace {

#ifdef TES_HAVE_SERIAL_SIMULATOR

// The example base with COM1 on the simulator and the cutter answering
// questions.
std::string BaseOn(const TempDir& dir, const SerialSimulator& device) {
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  EXPECT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "COM1=", "COM1=" + device.port_path()));
  const std::string ini = base + "/devices/vinyl_cutter.ini";
  // The section goes at the end of the device's ini. The doubled backslash puts the two characters
  // \r into the file, not a carriage return, which would break the line there.
  EXPECT_TRUE(WriteWholeFile(ini, ReadWholeFile(ini) +
                                      "\n[Interrogation]\nHardClip=OH;,2000,40,13,%d,%d,%d,%d\n"
                                      "PlotterId=OI;,2000,40,13,%[^\\r]\n"));
  return base;
}

// One question: the word given to tesout query, the bytes the device waits for, the bytes it
// answers with, and the exact standard output expected.
struct QueryCase {
  const char* what;
  const char* query;
  const char* reply;
  const char* printed;
};

TEST(TalkQuery, PrintsTheAnswer) {
  // At 1016 units to the inch, 24384 units are 24 inches or 609.6 mm, and 50800 are 50 inches or
  // 1270.0 mm.
  const QueryCase cases[] = {
      {"page", "OH;", "0,0,24384,50800\r", "page: 24384 x 50800 plotter units (609.6 mm x 1270.0 mm)\n"},
      {"id", "OI;", "Cutter 24\r", "id: Cutter 24\n"},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.what);
    SerialSimulator device;
    TempDir dir;
    const std::string base = BaseOn(dir, device);
    // The answer is set before tesout runs, so the device can already reply when the question
    // arrives.
    device.Answer(c.query, c.reply);
    ProcessResult r = RunTesout({"query", "--base", base, c.what});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.printed);
  }
}

// Answers the library scanned but that give no page: a value that does
// not fit in the device's numbers, corners the wrong way round, a size of
// nothing, and an answer the library reported as an error.
TEST(TalkQuery, APageThatIsNoPageIsNoAnswer) {
  const char* replies[] = {"12345678901234567890,0,4,2\r",
                           "0,0,99999999999999999999,50800\r", "24384,50800,0,0\r", "0,0,0,50800\r", "7;8\r"};
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    SerialSimulator device;
    TempDir dir;
    const std::string base = BaseOn(dir, device);
    device.Answer("OH;", reply);
    ProcessResult r = RunTesout({"query", "--base", base, "page"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("tesout: the device gave no usable answer\n"), std::string::npos) << r.err;
  }
}

TEST(TalkQuery, AQuestionTheDeviceDoesNotKnow) {
  SerialSimulator device;
  TempDir dir;
  const std::string base = BaseOn(dir, device);
  ProcessResult r = RunTesout({"query", "--base", base, "model"});
  EXPECT_EQ(r.status, 1);
  // One line that says why, and no box.
  EXPECT_EQ(r.err, "tesout: " + base + "/devices/vinyl_cutter.ini: the device's settings have no [Interrogation] "
                   "\"Model\" entry: this device cannot be asked for its model\n");
}

// The router writes to a file: nobody is there to answer or to listen to.
TEST(TalkQuery, ADeviceThatWritesToAFileIsNotAsked) {
  SerialSimulator device;
  TempDir dir;
  const std::string base = BaseOn(dir, device);
  const std::string ini = base + "/devices/gcode_router.ini";
  ASSERT_TRUE(WriteWholeFile(ini, ReadWholeFile(ini) + "\n[Interrogation]\nHardClip=OH;,2000,40,13,%d,%d,%d,%d\n"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"query", "--base", base, "--device", "1", "page"},
                                               {"capture", "--base", base, "--device", "1", dir / "points.bin"}}) {
    SCOPED_TRACE(args[0]);
    ProcessResult r = RunTesout(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tesout: the selected device sends its output to a file ([Port Setup] \"Port\"=6): " + args[0] +
                         " needs a device on a serial port (Port 0-3)\n");
  }
  EXPECT_EQ(device.ReceivedCount(), 0u);
}

// Four bytes, highest first: 101600 becomes 00 01 8C E0. The brace form keeps the zero bytes,
// which a C string would end at.
std::string Big(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

// The pen-down corners of the PU/PD commands of an HPGL stream, relative to
// the pen-up point before them.
std::vector<std::string> SquaresIn(const std::string& hpgl) {
  std::vector<std::string> corners;
  long ux = 0, uy = 0;
  std::size_t at = 0;
  // Stops after eight corners, enough for the caller, which compares four.
  while ((at = hpgl.find('P', at)) != std::string::npos && corners.size() < 8) {
    long x = 0, y = 0;
    // A PU or PD without coordinates matches neither pattern and is passed over. Only PU moves the
    // reference point, so each corner is measured from the start of the path and not from the
    // corner before: PU1016,1016 and then PD2032,1016 gives "1016,0".
    if (std::sscanf(hpgl.c_str() + at, "PU%ld,%ld", &x, &y) == 2) {
      ux = x;
      uy = y;
    } else if (std::sscanf(hpgl.c_str() + at, "PD%ld,%ld", &x, &y) == 2) {
      corners.push_back(std::to_string(x - ux) + "," + std::to_string(y - uy));
    }
    // Steps past this P, or find would return the same position forever.
    ++at;
  }
  return corners;
}

TEST(TalkCapture, ADigitizedSquareCutAgainIsTheSameSquare) {
  SerialSimulator device;
  TempDir dir;
  const std::string base = BaseOn(dir, device);
  // Protocol A: header, then one block of five points in hundredths of a
  // plotter unit (1016 units to the inch): a lifted corner, four lines.
  std::string points;
  // Each row is x, y and a pen flag; the flag picks the letter, C for the lifted corner and D for
  // a line. The last row returns to the first corner and closes the square.
  const uint32_t corners[][3] = {{1016, 1016, 0}, {2032, 1016, 1}, {2032, 2032, 1}, {1016, 2032, 1}, {1016, 1016, 1}};
  for (const auto& c : corners) points += std::string(1, c[2] ? 'D' : 'C') + Big(c[0] * 100) + Big(c[1] * 100);
  points += 'F';
  // Each point takes 9 bytes, a letter and two 4-byte values, so five points and the final F make
  // 46, and the count byte holds 48. It is a single byte, so many more points would overflow it.
  const std::string block = std::string(24, '\0') + std::string{static_cast<char>(points.size() + 2), 0} + points;
  // The block is sent over and over while the capture runs, so the design is searched below for
  // one whole square instead of being compared in full.
  device.StreamRepeatedly(std::string("\x01\x14\x15", 3) + block + std::string(1, '\0'));
  const std::string design = dir / "square.tsd";
  ProcessResult r = RunTesout({"capture", "--base", base, "--type", "a", "--seconds", "1", "--to-design", design});
  device.StopStreaming();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("points captured"), std::string::npos) << r.out;
  std::string text = ReadWholeFile(design);
  EXPECT_NE(text.find("units in\n"), std::string::npos);
  // 101600 hundredths are 1016 units, which is 1.000000 inch, and 2032 units are 2.000000.
  EXPECT_NE(text.find("move 1.000000 1.000000\nline 2.000000 1.000000\nline 2.000000 2.000000\n"
                      "line 1.000000 2.000000\nline 1.000000 1.000000\n"),
            std::string::npos)
      << text.substr(0, 400);

  const std::string cut = dir / "square.plt";
  ProcessResult plot = RunTesout({"plot", "--base", base, "--output", cut, design});
  ASSERT_EQ(plot.status, 0) << plot.err;
  std::vector<std::string> square = SquaresIn(ReadWholeFile(cut));
  // Has to be fatal: the comparison below takes four elements from begin() and would run past the
  // end of a shorter vector.
  ASSERT_GE(square.size(), 4u) << ReadWholeFile(cut).substr(0, 300);
  // The offsets are relative to the pen-up point, so the test holds wherever the plot places the
  // square on the material.
  EXPECT_EQ(std::vector<std::string>(square.begin(), square.begin() + 4),
            (std::vector<std::string>{"1016,0", "1016,1016", "0,1016", "0,0"}));
}

// A link planted at the design's name is refused, never written through.
TEST(TalkCapture, ToDesignRefusesALinkAtItsName) {
  SerialSimulator device;
  TempDir dir;
  const std::string base = BaseOn(dir, device);
  std::string points = std::string(1, 'C') + Big(101600) + Big(101600) + 'D' + Big(203200) + Big(101600) + 'F';
  const std::string block = std::string(24, '\0') + std::string{static_cast<char>(points.size() + 2), 0} + points;
  device.StreamRepeatedly(std::string("\x01\x14\x15", 3) + block + std::string(1, '\0'));
  const std::string victim = dir / "victim.txt";
  ASSERT_TRUE(WriteWholeFile(victim, "keep me\n"));
  const std::string design = dir / "square.tsd";
  ASSERT_EQ(symlink(victim.c_str(), design.c_str()), 0);
  ProcessResult r = RunTesout({"capture", "--base", base, "--type", "a", "--seconds", "1", "--to-design", design});
  device.StopStreaming();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("square.tsd: is a symbolic link"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
  struct stat st;
  ASSERT_EQ(lstat(design.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(FileExists(design + ".points"));
}

// The device hangs up in the middle of a capture (after the first
// acknowledgement it gets): one box, exit 1 naming the hang-up, and the
// records that came whole before it are kept.
TEST(TalkCapture, AHangUpEndsTheCaptureAsAFailure) {
  SerialSimulator device;
  TempDir dir;
  const std::string base = BaseOn(dir, device);
  std::string points;
  for (uint32_t k = 0; k < 5; ++k) points += std::string(1, k == 0 ? 'C' : 'D') + Big((1016 + k) * 100) + Big(1016 * 100);
  points += 'F';
  const std::string block = std::string(24, '\0') + std::string{static_cast<char>(points.size() + 2), 0} + points;
  device.StreamRepeatedly(std::string("\x01\x14\x15", 3) + block + std::string(1, '\0'));
  device.HangUpAt(1);
  const std::string records = dir / "points.bin";
  ProcessResult r = RunTesout({"capture", "--base", base, "--type", "a", "--seconds", "20", records});
  device.StopStreaming();
  ASSERT_TRUE(device.HungUp());
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> lines = MessageLines(r.err);
  ASSERT_FALSE(lines.empty()) << r.err;
  EXPECT_EQ(lines.back(), "tesout: the device hung up: the capture ended early (" + records + " holds what came before)");
  std::size_t boxes = 0;
  for (std::size_t at = 0; (at = r.err.find("box:", at)) != std::string::npos; ++at) ++boxes;
  EXPECT_EQ(boxes, 1u) << r.err;
  EXPECT_EQ(ReadWholeFile(records).size() % 12, 0u);
}

// Status 2 marks a command line that is turned down. No base or simulator is set up for these.
TEST(TalkCapture, UsageErrors) {
  EXPECT_EQ(RunTesout({"capture", "--type", "raw", "--to-design", "x.tsd"}).status, 2);
  EXPECT_EQ(RunTesout({"capture", "--type", "c", "x.bin"}).status, 2);
  EXPECT_EQ(RunTesout({"query", "everything"}).status, 2);
  EXPECT_EQ(RunTesout({"query"}).status, 2);
}

#else

// Stands in for the whole group, so that a build without the simulator reports a skip.
TEST(TalkQuery, PrintsTheAnswer) { GTEST_SKIP() << "the serial device simulator is not in this tree"; }

#endif

}  // namespace
