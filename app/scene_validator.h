#pragma once
// Checks scene files: every *.json of a folder but build.json, or files named one by one, is read
// through the scene loader, which reports every problem of a file (not only the first); every entry of a
// folder's build.json must name a file that exists.

#include <iosfwd>
#include <string>
#include <vector>

struct ValidationResult {
    int files = 0;   // scene files read
    int errors = 0;  // problems printed
};

class SceneValidator {
public:
    /// Prints one line per problem ("FILE: /json/pointer: problem") to `out`, then, when all is well,
    /// "N scene files valid".
    static ValidationResult validateDir(const std::string& dir, std::ostream& out);
    /// Checks each path: a folder as validateDir does, a file on its own (a build.json as a build list).
    /// A path that is neither is one problem. Prints "N scene files valid" once, when all is well.
    static ValidationResult validate(const std::vector<std::string>& paths, std::ostream& out);
};
