// Every QtWidgets header includes this one first. Core libraries see this file instead of Qt's,
// so a window header reached from core code stops the compiler, not just the linker.
#error "QtWidgets is not available in a core library: keep windows out of the core"
