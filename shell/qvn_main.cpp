// The qvn terminal program.
#include "shell/tui/main_loop.h"

int main(int argc, char** argv) { return runQvn(argc, argv); }
