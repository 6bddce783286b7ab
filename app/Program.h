#pragma once

namespace app {
// Builds the application object and the forms, then runs the event loop until the main window
// closes. Returns the process exit code.
int RunProgram(int argc, char** argv);
}  // namespace app
