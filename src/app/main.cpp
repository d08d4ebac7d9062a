// house-escape: reads the command line and runs the game.
#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "scenes/PromoPages.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  if (auto code = app::parse_command_line(argc, argv, options, std::cout, std::cerr)) return *code;
  scenes::set_promo_config_url(options.promo_url);
  return app::run(options);
}
