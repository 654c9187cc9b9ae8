#pragma once
// Checks a folder of scene files: every *.json but build.json is read through the scene loader, which
// reports every problem of a file (not only the first), and every build.json entry must name a file
// that exists.

#include <iosfwd>
#include <string>

struct ValidationResult {
    int files = 0;   // scene files read
    int errors = 0;  // problems printed
};

class SceneValidator {
public:
    /// Prints one line per problem ("FILE: /json/pointer: problem") to `out`, then, when all is well,
    /// "N scene files valid".
    static ValidationResult validateDir(const std::string& dir, std::ostream& out);
};
