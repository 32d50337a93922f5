// Where the asset pack is: the --assets folder, else beside the program, else the built-in one.
#pragma once

#include <string>
#include <vector>

namespace app {

// The folders that may hold the pack of a program in `programDir`, in the order tried:
// `programDir`/assets (a Windows or portable install), `programDir`/../share/tovani-care/assets
// (an install under a prefix such as /usr, with the program in games/ or bin/), then `builtIn`
// (the pack the build was made from). No program folder: `builtIn` alone.
std::vector<std::string> assetCandidates(const std::string& programDir, const std::string& builtIn);

// The pack to play from: `flag` when given (--assets always wins), else the first candidate
// that holds a pack (its manifest.tsv), else `builtIn`, so a missing pack is reported there.
std::string locateAssets(const std::string& flag, const std::string& programDir,
                         const std::string& builtIn);

// The running program's folder ("" when the system does not tell).
std::string programDir();

// locateAssets for this program, from its own folder and the pack compiled in.
std::string assetsFor(const std::string& flag);

}  // namespace app
