#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "l10n/message_catalog.h"

int main(int argc, char** argv) {
    kelvad::BindMessageCatalog();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* link = std::getenv(kelvad::cli::kLinkVariable);
    kelvad::cli::CliEnvironment env{std::cin, std::cout, std::cerr,
                                    link ? std::optional<std::string>(link) : std::nullopt};
    return kelvad::cli::RunCli(arguments, kelvad::cli::CommandTable(), env);
}
