/*
 * Reads game controllers through SDL, loaded at run time with dlopen, and turns their buttons and
 * left stick into GamepadButton presses for a handler. Start loads the library and its controller
 * subsystem and arms a single-shot timer. Each Poll drains SDL's event queue, opening and closing
 * controllers as they come and go, maps buttons, gives the d-pad and stick one shared held
 * direction with key-like repeats, then rearms the timer and only after that calls the handler.
 * StartWhenPlugged defers Start until a joystick device node appears, watching the input folders
 * meanwhile; Stop undoes Start but keeps the library loaded.
 */
#include "screen/gamepad.h"

#include <dlfcn.h>

#include <SDL.h>

#include <QDir>
#include <algorithm>
#include <optional>

namespace zantera {

namespace {

// The library by the name its package installs for programs. In the tests,
// which link SDL, this finds the copy already loaded, so a virtual
// controller they attach is the one the gamepad sees.
constexpr const char* kSdl = "libSDL2-2.0.so.0";

// The SDL calls used, listed once: the same list declares SdlFunctions' members and loads each by
// name, so one entry here covers both.
#define ZANTERA_GAMEPAD_FUNCTIONS(X) \
    X(SDL_GetError)                  \
    X(SDL_SetHint)                   \
    X(SDL_InitSubSystem)             \
    X(SDL_QuitSubSystem)             \
    X(SDL_PollEvent)                 \
    X(SDL_NumJoysticks)              \
    X(SDL_IsGameController)          \
    X(SDL_GameControllerOpen)        \
    X(SDL_GameControllerClose)       \
    X(SDL_GameControllerGetJoystick) \
    X(SDL_JoystickInstanceID)

struct SdlFunctions {
// Each member has the exact pointer type of the SDL function it stands for, taken from SDL.h.
#define ZANTERA_MEMBER(name) decltype(&::name) name = nullptr;
    ZANTERA_GAMEPAD_FUNCTIONS(ZANTERA_MEMBER)
#undef ZANTERA_MEMBER
};

// Loaded once and never unloaded (the sound output may share it); nothing
// when the library or one of its functions is missing.
const SdlFunctions* Sdl(QString& error) {
    // A function-local static, so loading is tried only on the first call; a failure is kept too
    // and never retried.
    static const std::optional<SdlFunctions> functions = []() -> std::optional<SdlFunctions> {
        // RTLD_LOCAL keeps SDL's symbols from serving libraries loaded later.
        void* handle = dlopen(kSdl, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return std::nullopt;
        SdlFunctions loaded;
#define ZANTERA_LOAD(name)                                                   \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (loaded.name == nullptr) return std::nullopt;
        // One missing symbol makes the whole set unusable.
        ZANTERA_GAMEPAD_FUNCTIONS(ZANTERA_LOAD)
#undef ZANTERA_LOAD
        return loaded;
    }();
    // error is set on each call that finds no library, not just the first.
    if (!functions) error = QStringLiteral("cannot load %1").arg(QString::fromLatin1(kSdl));
    return functions ? &*functions : nullptr;
}

// Only nine buttons map to a GamepadButton; Poll ignores any other.
std::optional<GamepadButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::Right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    default: return std::nullopt;
    }
}

bool IsDirection(GamepadButton button) {
    return button == GamepadButton::Up || button == GamepadButton::Down || button == GamepadButton::Left ||
           button == GamepadButton::Right;
}

}  // namespace

Gamepad::Gamepad(Handler pressed, QObject* parent) : QObject(parent), pressed_(std::move(pressed)) {
    // Single shot: Poll rearms the timer at its end, so the period follows whether a controller is
    // open.
    poll_.setSingleShot(true);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

Gamepad::~Gamepad() { Stop(); }

bool Gamepad::Start() {
    if (started_) return true;
    // A watcher left from StartWhenPlugged is deleted later, since Start may be running from
    // inside that watcher's signal.
    if (plugged_ != nullptr) {
        plugged_->deleteLater();
        plugged_ = nullptr;
    }
    const SdlFunctions* sdl = Sdl(error_);
    if (sdl == nullptr) return false;
    // SDL would otherwise take over SIGINT and SIGTERM from the game.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On failure started_ stays false, so a later Start tries the subsystem again, though the
    // library load is not retried.
    if (sdl->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = QString::fromUtf8(sdl->SDL_GetError());
        return false;
    }
    started_ = true;
    error_.clear();
    // Controllers already plugged in come as "added" events too.
    SchedulePoll();
    return true;
}

bool Gamepad::JoystickPlugged(const QString& input) {
    const QDir::Filters nodes = QDir::System | QDir::Files | QDir::NoDotAndDotDot;
    // Either a js node in input or a by-id link ending in -joystick counts; QDir::System lets
    // device nodes and links be listed.
    return !QDir(input, QStringLiteral("js*"), QDir::NoSort, nodes).isEmpty() ||
           !QDir(input + QStringLiteral("/by-id"), QStringLiteral("*-joystick"), QDir::NoSort, nodes).isEmpty();
}

void Gamepad::StartWhenPlugged(const QString& input) {
    if (started_) return;
    if (JoystickPlugged(input)) {
        Start();
        return;
    }
    // One watcher at a time: a second call while waiting changes nothing.
    if (plugged_ != nullptr) return;
    plugged_ = new QFileSystemWatcher(this);
    for (const QString& folder : {input, input + QStringLiteral("/by-id")}) {
        // Only folders that exist now are watched.
        if (QDir(folder).exists()) plugged_->addPath(folder);
    }
    connect(plugged_, &QFileSystemWatcher::directoryChanged, this, [this, input] {
        if (!JoystickPlugged(input)) return;
        // deleteLater, because this runs inside the watcher's own signal.
        plugged_->deleteLater();
        plugged_ = nullptr;
        Start();
    });
}

void Gamepad::Stop() {
    if (plugged_ != nullptr) {
        delete plugged_;
        plugged_ = nullptr;
    }
    if (!started_) return;
    poll_.stop();
    // started_ means an earlier Sdl call succeeded, and its cached result makes this non-null.
    const SdlFunctions* sdl = Sdl(error_);
    for (const Controller& c : controllers_) sdl->SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
    controllers_.clear();
    // Held directions are cleared so no repeat fires after a restart.
    heldDirection_ = -1;
    stickX_ = stickY_ = -1;
    sdl->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void Gamepad::SchedulePoll() {
    // 16 ms while a controller is open, 250 ms while none is; once stopped nothing is rearmed,
    // which ends the polling.
    if (started_) poll_.start(controllers_.empty() ? kIdlePollMilliseconds : kPollMilliseconds);
}

void Gamepad::Open(int deviceIndex) {
    const SdlFunctions* sdl = Sdl(error_);
    // Devices SDL has no controller mapping for are skipped.
    if (!sdl->SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = sdl->SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // The instance id is SDL's identity for the joystick; a second open of one already listed is
    // handed back below.
    const int instance = sdl->SDL_JoystickInstanceID(sdl->SDL_GameControllerGetJoystick(controller));
    const bool known = std::any_of(controllers_.begin(), controllers_.end(),
                                   [instance](const Controller& c) { return c.instance == instance; });
    if (known) {
        sdl->SDL_GameControllerClose(controller);  // opened twice: SDL counts the openings
        return;
    }
    controllers_.push_back({instance, controller});
}

void Gamepad::Close(int instanceId) {
    const SdlFunctions* sdl = Sdl(error_);
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [instanceId](const Controller& c) { return c.instance == instanceId; });
    if (it == controllers_.end()) return;
    sdl->SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    controllers_.erase(it);
    // Removing any controller drops the held direction and stick state, even if another controller
    // was holding it.
    heldDirection_ = -1;
    stickX_ = stickY_ = -1;
}

void Gamepad::Direction(int button, bool down, std::vector<GamepadButton>& presses) {
    // button is a GamepadButton as int and -1 in heldDirection_ means none; a press restarts the
    // repeat clock and count, and a release counts only for the direction held now, so letting go
    // of an older one leaves a newer one repeating.
    if (down) {
        presses.push_back(static_cast<GamepadButton>(button));
        heldDirection_ = button;
        held_.start();
        repeats_ = 0;
    } else if (button == heldDirection_) {
        heldDirection_ = -1;
    }
}

void Gamepad::Poll() {
    const SdlFunctions* sdl = Sdl(error_);
    // The presses are gathered first and handed on after: a handler may run
    // a dialog's own event loop, and the queue is read here only.
    std::vector<GamepadButton> presses;
    SDL_Event event;
    while (sdl->SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        // Added events carry a device index, removed events an instance id, which is what Open and
        // Close take.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto button = ButtonOf(event.cbutton.button)) {
                if (IsDirection(*button)) {
                    Direction(static_cast<int>(*button), true, presses);
                } else {
                    presses.push_back(*button);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ButtonOf(event.cbutton.button)) {
                if (IsDirection(*button)) Direction(static_cast<int>(*button), false, presses);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Only the left stick's two axes are used; every other axis is ignored.
            const bool across = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            if (!across && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            int& held = across ? stickX_ : stickY_;
            const int value = event.caxis.value;
            const GamepadButton toward = across ? (value < 0 ? GamepadButton::Left : GamepadButton::Right)
                                                : (value < 0 ? GamepadButton::Up : GamepadButton::Down);
            // value is a signed 16-bit reading held in int, so -32768 gives 32768 without
            // overflow.
            const int magnitude = value < 0 ? -value : value;
            // Hysteresis: pushing right to 21000 presses Right; at 15000 it stays held, and it is
            // let go below 12000 or as soon as the stick crosses to the other side.
            if (held < 0 && magnitude >= kStickPress) {
                held = static_cast<int>(toward);
                Direction(held, true, presses);
            } else if (held >= 0 && (magnitude < kStickRelease || held != static_cast<int>(toward))) {
                Direction(held, false, presses);
                held = -1;
            }
            break;
        }
        default: break;
        }
    }
    if (heldDirection_ >= 0) {
        // The first repeat comes 400 ms after the press, then every 120 ms, at most one per poll;
        // e.g. with repeats_ at 2 the next is due at 400 + 2 * 120 = 640 ms.
        const qint64 due = kRepeatDelayMilliseconds + static_cast<qint64>(repeats_) * kRepeatMilliseconds;
        if (held_.elapsed() >= due) {
            ++repeats_;
            presses.push_back(static_cast<GamepadButton>(heldDirection_));
        }
    }
    // The timer is rearmed before the handler runs, since a handler may spin a dialog's event loop
    // during which polling must go on.
    SchedulePoll();
    for (GamepadButton button : presses) {
        // A handler that stops the gamepad ends the rest of this batch.
        if (!started_) break;
        pressed_(button);
    }
}

}  // namespace zantera
