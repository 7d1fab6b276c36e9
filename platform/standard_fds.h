// Descriptors 0, 1 and 2 open before a program opens anything else: a
// closed one would otherwise be the next file opened (the X connection, the
// journal's lock), and what is written to standard error would go into it.
#pragma once

namespace chess {

// Which of them were closed at the start; each is now open on /dev/null.
struct StandardFds {
    bool in_closed = false;
    bool out_closed = false;
    bool err_closed = false;
};

// Call first in main. A descriptor that cannot be opened on /dev/null is
// left as it was.
StandardFds OpenStandardFds();

}  // namespace chess
