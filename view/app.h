#pragma once

class QApplication;

namespace ox {
// Fonts, Qt's French texts and the program icon.
void setupApplication(QApplication& app);
// Renders the main window's pictures on a worker thread while the program
// sets itself up: its first paint waits for them only if they are late.
void renderMainWindowPicturesSoon();
// Makes the image of the main window's page on a worker, filled with its
// background, at once: that needs no font.
void prepareMainWindowSoon();
// Paints the main window's page (all but its widgets) on that image, on a
// worker, once the fonts are loaded: its first paint copies it.
void paintMainWindowSoon();
// Starts the program with the main window; returns the exit status.
int runProgram(int argc, char** argv);
}  // namespace ox
