// Tovani Care's entry point: the desktop window, the headless driver or the asset check.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_info.h"
#include "app/asset_check.h"
#include "app/demo_script.h"
#include "app/desktop.h"
#include "app/headless.h"
#include "app/memory_setup.h"
#include "app/monkey.h"
#include "app/options.h"
#ifdef _WIN32
#include "app/windows/windows_shell.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    app::useParentConsole();
#endif
    app::keepLargeBlocksInHeap();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<app::Options> options = app::parseOptions(args, error);
    if (!options) {
        std::cerr << app::programName() << ": " << error << "\n";
        return 2;
    }
    switch (options->mode) {
        case app::Mode::Help:
            std::cout << app::usageText();
            return 0;
        case app::Mode::Version:
            std::cout << app::programName() << " " << app::programVersion() << "\n";
            return 0;
        case app::Mode::CheckAssets:
            return app::checkAssets(options->checkAssetsDir.empty() ? app::assetDirFor(*options)
                                                                    : options->checkAssetsDir,
                                    std::cout);
        case app::Mode::Headless:
        case app::Mode::Window:
            break;
    }
    // A level or screen the game does not have stops the run before anything starts.
    if (!app::isStartable(app::startPointOf(*options), error)) {
        std::cerr << app::programName() << ": " << error << "\n";
        return 2;
    }
    if (options->mode == app::Mode::Headless && options->monkeySeed)
        return app::runMonkeyMode(*options);
    if (options->mode == app::Mode::Headless) return app::runHeadless(*options);
    if (const std::optional<int> code = app::runDesktop(*options)) return *code;

    // Where no window can open, the demo shows what the game looks like instead.
    app::Options demo = *options;
    demo.mode = app::Mode::Headless;
    demo.demo = true;
    demo.shotsDir = app::kDemoShotsDir;
    demo.eventsFile = std::string(app::kDemoShotsDir) + "/events.jsonl";
    // The demo tours the game from its start; a start point or a record has no place in it.
    demo.level.reset();
    demo.screen.clear();
    demo.recordFile.clear();
    std::cerr << app::programName()
              << ": no display; playing the headless demo instead (screenshots in " << demo.shotsDir
              << ", events in " << demo.eventsFile << ")\n";
    return app::runHeadless(demo);
}
