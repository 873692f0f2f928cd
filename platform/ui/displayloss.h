#pragma once
// When the X display goes away, Qt reports it and calls exit() from its event-reader thread while the main
// thread still runs the program: static objects are then destroyed under live windows and the process can
// crash on its way out. With this installed (once, at the start) the report is written as before and the
// process ends right there with status 1; the system releases its files and the embedded database, which
// undoes unfinished transactions when it is next opened.
namespace vd {

void endAtOnceWhenTheDisplayIsLost();

}  // namespace vd
