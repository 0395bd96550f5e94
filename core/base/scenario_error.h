// The one error type of the story: what the player sees in the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace zantera {

// The message is scenario bytes (code page 932): it may quote file names and
// text from the scenario, and is decoded only where it is shown.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zantera
