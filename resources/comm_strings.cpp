#include "resources/comm_strings.h"

#include "platform/ui/resources/string_table.h"

namespace resources {
namespace {

// Error bit 3 gives 32 + 3 = 35, the framing error; open code -2 gives 64 + 2 = 66, the port
// already open. The numbers are part of that arithmetic, so entries must not be renumbered. 48 to
// 63 and 70 to 73 have no text.
constexpr StringEntry kCommStrings[] = {
    {32, "(*v*)Receive queue overflow."},
    {33, "(*v*)Receive overrun error - Check baud."},
    {34, "(*v*)Receive parity error - Check parity."},
    {35, "(*v*)Receive framing error - Check baud or stop bits."},
    {36, "(*v*)Break Detected - Check connection and power."},
    {37, "(*v*)CTS Timeout - Is plotter online?"},
    {38, "(*v*)DSR Timeout - Check Connection"},
    {39, "(*v*)RLSD Timeout"},
    {40, "(*v*)TX Queue is full - click Retry to continue."},
    {41, "(*v*)LPT Timeout"},
    {42, "(*v*)LPT I/O Error - Turn plotter on before starting Tesmira."},
    {43, "(*v*)LPT device is offline."},
    {44, "(*v*)LPT device is reporting out of paper."},
    {45, "(*v*)UNKNOWN"},
    {46, "(*v*)UNKNOWN"},
    {47, "(*v*)Requested mode unsupported"},
    {64, "(*v*)Unknown OpenComm error."},
    {65, "(*v*)Port not available."},
    {66, "(*v*)Port already open. Check other applications using port."},
    {67, "(*v*)Port did not open."},
    {68, "(*v*)Unable to allocate queues."},
    {69, "(*v*)Error in default parameters."},
    {74, "(*v*)Hardware Not Present."},
    {75, "(*v*)Illegal Byte Size."},
    {76, "(*v*)Unsupported BaudRate."},
};

const StringTableRegistrar kCommStringsRegistrar(kCommStrings);

}  // namespace
}  // namespace resources
