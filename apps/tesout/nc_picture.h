// tesout nc picture: the recorded toolpath drawn through the manager's
// drawing of each command into a PNG file, with drawing services that
// collect what the manager draws: cuts in the tool's colour, moves thin in
// another colour, and one command highlighted.
#pragma once

#include <string>

// Draws every command of the open manager's store (up to line `upto`, all
// when -1), line `upto` highlighted, into a PNG at path (written under a
// temporary name and renamed). False with *error.
bool DrawRecordingPicture(const std::string& path, long upto, std::string* error);
