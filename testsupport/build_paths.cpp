/*
 * Derives the stage and test plug-in folders from the build tree fixed at compile time.
 */
#include "testsupport/build_paths.h"

std::string BuildDir() { return KESTRUM_BUILD_DIR_WIN; }
std::string StageDir() { return BuildDir() + "\\stage"; }
std::string TestPluginDir() { return BuildDir() + "\\testplugins"; }
