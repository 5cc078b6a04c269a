// Which base directory a tesout command works on when none is named: the
// user's own, made from the example base shipped with the program the first
// time it is needed, so that nothing is ever written into the shipped copy.
// And `tesout init [DIR]`, which makes one on request.
#pragma once

#include <string>
#include <vector>

// The example base shipped with this program: <prefix>/share/tesout/base
// beside an installed program, else the source tree's examples/base.
std::string ShippedBase();

// The user's base directory ($XDG_CONFIG_HOME/tesout, else
// ~/.config/tesout), made from the shipped one when it holds none; *note
// gets the one line that tells the user so, or why it failed ("" else).
std::string UsersOwnBase(std::string* note);

// tesout init [DIR]: makes DIR (default: the user's base directory) a base
// directory from the shipped one. Returns 0 and *note "created ...", 1 when
// DIR holds a base already or cannot be made (*note says why), 2 for a
// usage error (*note the problem).
int InitBase(const std::vector<std::string>& operands, std::string* note);
