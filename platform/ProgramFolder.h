#pragma once
// The program folder: the executable's folder with a trailing '/'. TESSARO_PROGRAM_DIR in the
// environment overrides it (tests point it at a temporary folder).

#include <QString>

namespace platform {

QString ProgramFolder();
// For tests: overrides the folder for this process (empty string clears the override).
void SetProgramFolderForTest(const QString& folder);

}  // namespace platform
