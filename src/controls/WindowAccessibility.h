#pragma once

namespace pg::controls {

// Makes a program window built on a plain QWidget (the main window, the simulated node's window)
// read as a window to assistive technology, as a QMainWindow or QDialog does; Qt alone reports
// such a widget as a bare client area. A window class asks for it in its declaration with
// Q_CLASSINFO("readsAsWindow", "true"); every other class keeps Qt's own reading, also while it
// has no parent yet. Call once, after the QApplication exists.
void installWindowAccessibility();

} // namespace pg::controls
