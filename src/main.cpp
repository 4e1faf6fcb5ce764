/*
 * Parses the command line, registers the engine's types and then the game's, and runs the
 * application, whose result becomes the exit code. Bad options print the usage to stderr and
 * return 2, while a help request prints it to stdout and returns 0.
 */
#include <cstdio>
#include <string>

#include "game_types.h"
#include "platform/app/application.h"
#include "platform/app/engine_types.h"
#include "platform/app/options.h"

int main(int argc, char** argv) {
    const eng::OptionsResult parsed = eng::parseOptions(argc, argv);
    if (const auto* error = std::get_if<eng::OptionsError>(&parsed)) {
        std::fprintf(stderr, "metrocop: %s\n%.*s\n", error->message.c_str(), static_cast<int>(eng::usageLine().size()),
                     eng::usageLine().data());
        return 2;
    }
    if (std::holds_alternative<eng::HelpRequested>(parsed)) {
        std::printf("%.*s\n", static_cast<int>(eng::usageLine().size()), eng::usageLine().data());
        return 0;
    }
    eng::registerEngineTypes();
    game::registerGameTypes();
    return eng::runApplication(std::get<eng::AppOptions>(parsed));
}
