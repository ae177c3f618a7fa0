// knuspolin-cue-gen OUTDIR: writes OUTDIR/<id>.wav for every sound cue of the game.
#include "media/cue_catalogue.h"
#include "tools/cue_gen/cue_designs.h"
#include "tools/cue_gen/wave_file.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

// Exit code 2 means wrong usage, 1 a failure and 0 that the loop got through the whole catalogue.
// The first failure ends the run, and files written before it stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: knuspolin-cue-gen OUTDIR\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    try {
        std::filesystem::create_directories(outDir);
        for (const knuspolin::CueInfo& cue : knuspolin::kCues) {
            const auto file = knuspolin::cuegen::waveFile(cue, knuspolin::cuegen::cueData(cue));
            const std::filesystem::path path = outDir / (std::to_string(cue.id) + ".wav");
            // Binary mode keeps a sample byte of 10 from being turned into two bytes on Windows.
            std::ofstream stream(path, std::ios::binary);
            stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            // One test covers a failed open too, because writing to a failed stream leaves it
            // failed.
            if (!stream) {
                std::cerr << "knuspolin-cue-gen: cannot write " << path << "\n";
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "knuspolin-cue-gen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
