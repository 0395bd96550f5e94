#include "media/quiet_alsa.h"

#include <alsa/asoundlib.h>

namespace zantera {

namespace {

void Discard(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*format*/, ...) {}

}  // namespace

// SDL loads the same libasound.so.2, so the handler set here is the one it uses.
QuietAlsa::QuietAlsa() { snd_lib_error_set_handler(Discard); }

QuietAlsa::~QuietAlsa() { snd_lib_error_set_handler(nullptr); }

}  // namespace zantera
