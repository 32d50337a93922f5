// Checks an asset pack against its manifest: every file the game names must be
// there and readable as what it is (picture, sound, particle system, skeleton,
// atlas, font). Used by `tovani --check-assets [DIR]` and by the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// One row of <assetRoot>/manifest.tsv. Width and height are given for pictures
// only (0 otherwise).
struct ManifestEntry {
    std::string file;
    std::string kind;
    int width = 0;
    int height = 0;
    std::string notes;
};

// The folder under the asset root that holds files of `kind`: "images" for
// image, "sounds" for sound and music, "particles" for particle, "skeletons"
// for skeleton, atlas and atlas-page, "fonts" for font. Empty for an unknown kind.
std::string assetFolderForKind(const std::string& kind);

// Reads <assetRoot>/manifest.tsv (tab separated: file, kind, width, height,
// notes; first line is the header). Returns no entries when the file cannot
// be read.
std::vector<ManifestEntry> readManifest(const std::string& assetRoot);

// Walks an MP3 file frame by frame (past an ID3v2 tag at the start and an ID3v1 tag at the
// end): a file cut short or damaged in the middle is found without decoding the sound.
struct Mp3Walk {
    int frames = 0;
    std::string problem;  // empty when every byte belongs to a whole frame
};
Mp3Walk walkMp3Frames(const std::string& data);

// Checks every manifest entry. Writes one line per problem,
//   missing <kind> <file>
//   unreadable <kind> <file>: <reason>
// then a summary line. Returns 0 when every file is present and readable,
// 1 otherwise (also when the manifest itself is missing or empty).
int checkAssets(const std::string& assetRoot, std::ostream& report);

}  // namespace app
