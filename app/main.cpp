// Tumblewick: the command line, then the game.
#include "game_app.h"
#include "options.h"

int main(int argc, char** argv) {
    tw::Options options;
    if (auto status = tw::ParseOptions(argc, argv, options)) return *status;
    tw::GameApp app(std::move(options));
    return app.Run();
}
