// Writes the files of a run without a board: the test waveform that
// transmitter 1 plays and the start-up settings that connect to the board
// emulator at ADDRESS, play it and show receiver 1's plots.
//
//     demo_setup ADDRESS SETTINGS_FILE WAVEFORM_FILE

#include "tools/demo/CKDemoSetup.h"

#include <cstdio>
#include <exception>

#include "core/CKError.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_setup ADDRESS SETTINGS_FILE WAVEFORM_FILE\n");
        return 2;
    }
    try {
        CKDemoSetup::WriteFiles(argv[1], argv[2], argv[3]);
    } catch (const CKError& e) {
        std::fprintf(stderr, "demo_setup: %s\n", e.GetMessageUTF8().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo_setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
