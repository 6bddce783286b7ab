// Program entry: everything lives in the app library; this file only hands over to it.
#include "app/Program.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
