// The runner under node names itself in a picture error, and the native
// runner as the one that decodes every kind.
#include "wasm/picture_reader.h"

namespace zantera {

const PictureReader kPictureReader{"zantera-run-wasm", "zantera-run"};

}  // namespace zantera
