// Choosing the printer device's printer, queue and port from the device ini
// and the application ini [devices], with the priming of a COMn.D... port
// on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/scripted_user.h"
#include "support/channel_base.h"
#include "support/serial_simulator.h"
#include "transport/printer_output.h"

namespace {

// Cases run from plain successes to missing or malformed entries. An OutputDriver without a
// [devices] line of its own falls back to the default printer name, as "unused" shows. The queue
// is the text after "cups:" when the entry has one; otherwise it is the printer name with blanks
// turned into underscores, so Cutter Out gives Cutter_Out.
TEST(PrinterTarget, PrinterQueueAndPrimedPortFollowTheDeviceIniAndTheDevicesEntry) {
  struct Case {
    const char* output_driver;  // [Port Setup] "OutputDriver", null for none
    const char* entry;          // [devices] line, "" for none
    bool found;
    const char* printer;
    const char* queue;
    // Filled in even when priming fails: "COM3.DOS,15,45" gives COM3 with primed false, and the
    // call still succeeds without a box. "COM2: extra" is not of the primed form and leaves it
    // empty.
    const char* primed_port;
    bool primed;
    const char* box;  // the message shown, "" for none
  } cases[] = {
      {nullptr, "Tesmira Output Driver=tesout,LPT1:", true, "Tesmira Output Driver", "Tesmira_Output_Driver", "",
       false, ""},
      {"Cutter Out", "Cutter Out=tesout,LPT1:", true, "Cutter Out", "Cutter_Out", "", false, ""},
      {"unused", "Tesmira Output Driver=tesout,LPT1:", true, "Tesmira Output Driver", "Tesmira_Output_Driver", "",
       false, ""},
      {"Cutter Out", "Cutter Out=cups:shop_cutter,LPT1:", true, "Cutter Out", "shop_cutter", "", false, ""},
      {"Cutter Out", "Cutter Out=tesout,COM2.DOS", true, "Cutter Out", "Cutter_Out", "COM2", true, ""},
      {"Cutter Out", "Cutter Out=tesout,COM3.DOS,15,45", true, "Cutter Out", "Cutter_Out", "COM3", false, ""},
      {"Cutter Out", "Cutter Out=tesout,COM2: extra", true, "Cutter Out", "Cutter_Out", "", false, ""},
      {nullptr, "", false, "Tesmira Output Driver", "", "", false,
       "Tesmira Output Driver not installed in Print Manager"},
      {"Cutter Out", "Cutter Out=a,", false, "Cutter Out", "", "", false,
       "Tesmira Output Driver not installed in Print Manager"},
      {"Cutter Out", "Cutter Out=tesout", false, "Cutter Out", "", "", false, "ERROR Installing Tesmira Output Driver"},
      {"Cutter Out", "Cutter Out=tesout,,", false, "Cutter Out", "", "", false,
       "ERROR Installing Tesmira Output Driver"},
      {"Cutter Out", "Cutter Out=,COM1:", false, "Cutter Out", "", "", false, "ERROR Installing Tesmira Output Driver"},
  };
  // Lives outside the loop so that COM2 leads to a live terminal in every case.
  SerialSimulator com2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output_driver != nullptr ? c.output_driver : "(none)") + " | " + c.entry);
    std::string ini = "[Port Setup]\nPort=7\n";
    // With a null driver the line is left out altogether, which exercises the default printer
    // name.
    if (c.output_driver != nullptr) ini += std::string("OutputDriver=") + c.output_driver + "\n";
    // COM2 is a terminal with a device on it; COM3 names no device.
    std::string application = "[Ports]\nCOM2=" + com2.port_path() + "\nCOM3=@BASE@/no-such-tty\n";
    if (*c.entry != '\0') application += std::string("[devices]\n") + c.entry + "\n";
    ChannelBase base(ini, application);

    transport::PrinterTarget target;
    EXPECT_EQ(transport::OpenOutputDevice(nullptr, &target), c.found);
    // Checked on failure too: with the entry "Cutter Out=a," the name stays Cutter Out, although
    // the message speaks of Tesmira Output Driver.
    EXPECT_EQ(transport::PrinterName(), c.printer);
    EXPECT_EQ(target.queue, c.queue);
    EXPECT_EQ(target.primed_port, c.primed_port);
    EXPECT_EQ(target.primed, c.primed);
    if (*c.box == '\0') {
      EXPECT_TRUE(ui::script::BoxLog().empty());
    } else {
      ASSERT_EQ(ui::script::BoxLog().size(), 1u);
      EXPECT_EQ(LogLinesWith(c.box).size(), 1u);
      // The title comes before the first bar in a box's log line, so this checks it apart from the
      // text.
      EXPECT_EQ(LogLinesWith("Cut |").size(), 1u);
    }
  }
}

}  // namespace
