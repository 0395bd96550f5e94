// The player's gamepad, through SDL's game controller API: every controller
// SDL knows the layout of (and SDL's virtual ones), plugged in before or
// during play. The window hears only the buttons that mean something to it;
// what each one does is the window's (TForm1::GamepadPressed).
//
// SDL is loaded the first time the gamepad starts, not with the program: the
// title screen needs none of it, and the game starts and plays unchanged on a
// machine where it cannot be loaded or finds no controller.
#pragma once

#include <QElapsedTimer>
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
    // Stops listening and closes every controller; SDL stays loaded.
    void Stop();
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

private:
    void Poll();
    void Open(int deviceIndex);
    void Close(int instanceId);
    void SchedulePoll();

    Handler pressed_;
    QTimer poll_;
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
};

}  // namespace zantera
