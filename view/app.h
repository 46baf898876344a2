#pragma once

class QApplication;

namespace ox {
// Fonts, Qt's French texts and the program icon.
void setupApplication(QApplication& app);
// Starts the program with the main window; returns the exit status.
int runProgram(int argc, char** argv);
}  // namespace ox
