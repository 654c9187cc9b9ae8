// The kickstand executable.
#include "cli.h"
#include "registration.h"

int main(int argc, char** argv) {
    registerKickstand();
    return runCli(argc, argv);
}
