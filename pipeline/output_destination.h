// Where the output channel of the running job sends its bytes, for the
// user: "COM1 (/dev/ttyUSB0)", "LPT1 (/dev/lp0)", or the output file's path.
#pragma once

#include <string>

// Describes the open channel (call between StartPrinter and EndPrinter);
// "" when the channel is not open or its destination is not known.
std::string DescribeChannelDestination();

// Why the job's port could not be opened ("COM1 (/dev/ttyUSB0): no such
// device: ..."), "" when it was or the failure was not the port's.
std::string DescribePortOpenFailure();

// Why the job's output could not be written ("<path>: error writing output:
// No space left on device"), "" when no write failed.
std::string DescribeOutputWriteFailure();
