// Decodes each picture file named on the command line and prints one line
// each: "<name>\t<outcome>" (see pictures_outcome.h). The picture tests
// compare these lines, made in a fresh process, with their own decoding.
#include <cstdio>

#include "tests/pictures_outcome.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::printf("%s\t%s\n", argv[i], zantera::testing::PictureOutcome(argv[i]).c_str());
    }
    return 0;
}
