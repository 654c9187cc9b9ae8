#pragma once
// The `kickstand` command line: play, run, scenario, validate, prefs (see `kickstand --help`).

#include <string>
#include <vector>

/// Runs the command line; returns the process exit code (0 ok, 1 a failure, 2 a wrong argument).
int runCli(int argc, char** argv);
