#pragma once
// The virtual printer's links in one poll loop: the raw TCP port, the search
// answer on UDP, the serial link's pty and a file or FIFO.

#include "sim/sim_options.h"
#include "sim/sim_printer.h"

namespace kelvad::sim {

// Runs until `stopFd` becomes readable; returns the exit status (1 when a
// link could not be opened, after saying why). Each byte read from
// `controlFd` changes the printer's condition: 'p' moves the paper on
// (adequate, near its end, out, adequate), 'c' opens or closes the cover.
int RunSimServer(const SimOptions& options, SimPrinter& printer, int stopFd, int controlFd = -1);

}  // namespace kelvad::sim
