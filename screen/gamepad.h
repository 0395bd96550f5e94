// The player's gamepad, through SDL's game controller API: every controller
// SDL knows the layout of (and SDL's virtual ones), plugged in before or
// during play. The window hears only the buttons that mean something to it;
// what each one does is the window's (TForm1::GamepadPressed).
//
// SDL (and the fifty libraries it brings) is loaded only once a joystick is
// plugged in, not with the program: the game starts as light as before, and
// plays unchanged on a machine with no controller or where SDL cannot be
// loaded.
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace zantera {

enum class GamepadButton { A, B, Up, Down, Left, Right, LeftShoulder, RightShoulder, Start };

class Gamepad : public QObject {
public:
    using Handler = std::function<void(GamepadButton)>;

    explicit Gamepad(Handler pressed, QObject* parent = nullptr);
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Loads SDL, starts its game controller part and listens; false (with
    // Error() saying why) when that cannot be done, and the game goes on
    // without a gamepad. Starting again once started does nothing.
    bool Start();
    // Starts once the system shows a joystick (now or when one is plugged
    // in), by the device nodes the kernel makes for it under input.
    void StartWhenPlugged(const QString& input = QStringLiteral("/dev/input"));
    // Stops listening and closes every controller; SDL stays loaded.
    void Stop();
    // Whether the system shows a joystick now: input/js* or an
    // input/by-id/*-joystick link.
    static bool JoystickPlugged(const QString& input = QStringLiteral("/dev/input"));
    bool Started() const { return started_; }
    const QString& Error() const { return error_; }
    // How many controllers are open now.
    int Connected() const { return static_cast<int>(controllers_.size()); }

    // A controller is looked at this often while one is connected, and a new
    // one looked for this often while none is.
    static constexpr int kPollMilliseconds = 16;
    static constexpr int kIdlePollMilliseconds = 250;
    // A direction held down repeats after this long, then at this period,
    // as a held arrow key does.
    static constexpr int kRepeatDelayMilliseconds = 400;
    static constexpr int kRepeatMilliseconds = 120;
    // The left stick stands for the d-pad once pushed this far (of 32767),
    // and lets go of it below the second figure, so a stick resting near
    // the edge does not chatter.
    static constexpr int kStickPress = 20000;
    static constexpr int kStickRelease = 12000;

private:
    void Poll();
    void Open(int deviceIndex);
    void Close(int instanceId);
    void SchedulePoll();
    // A direction pressed (or let go) by the d-pad or the stick.
    void Direction(int button, bool down, std::vector<GamepadButton>& presses);

    Handler pressed_;
    QTimer poll_;
    // Made while waiting for a joystick to appear.
    QFileSystemWatcher* plugged_ = nullptr;
    bool started_ = false;
    QString error_;
    struct Controller {
        int instance;  // SDL's joystick instance id
        void* handle;  // SDL_GameController*
    };
    std::vector<Controller> controllers_;
    // The direction held down, for its repeats.
    int heldDirection_ = -1;
    QElapsedTimer held_;
    int repeats_ = 0;
    // The direction the stick holds on each axis (-1 for none).
    int stickX_ = -1;
    int stickY_ = -1;
};

}  // namespace zantera
