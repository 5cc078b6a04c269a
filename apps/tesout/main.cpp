// tesout: plots designs through the output-driver library on the substitute
// host. Exit status 0 on success, 1 when the job failed or was aborted, 2 for
// usage errors.
#include "apps/tesout/commands.h"

int main(int argc, char** argv) { return RunTesout(argc, argv); }
