#include "view/app.h"

int main(int argc, char** argv) { return ox::runProgram(argc, argv); }
