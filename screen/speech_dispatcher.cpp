#include "screen/speech_dispatcher.h"

#include <dlfcn.h>

#include <libspeechd.h>

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zantera {

namespace {

// The library by the name its package installs for programs.
constexpr const char* kSpeechLibrary = "libspeechd.so.2";
// After a failed connection, the next try waits this long (each try may
// start the service and wait for it).
constexpr auto kRetryAfter = std::chrono::seconds(5);

#define ZANTERA_SPEECH_FUNCTIONS(X) \
    X(spd_open2)                    \
    X(spd_close)                    \
    X(spd_say)                      \
    X(spd_cancel)                   \
    X(spd_set_language)

struct SpeechFunctions {
#define ZANTERA_MEMBER(name) decltype(&::name) name = nullptr;
    ZANTERA_SPEECH_FUNCTIONS(ZANTERA_MEMBER)
#undef ZANTERA_MEMBER
};

// Loaded once and never unloaded; nothing when it cannot be.
const SpeechFunctions* Speech() {
    static const std::optional<SpeechFunctions> functions = []() -> std::optional<SpeechFunctions> {
        void* handle = dlopen(kSpeechLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return std::nullopt;
        SpeechFunctions loaded;
#define ZANTERA_LOAD(name)                                                   \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (loaded.name == nullptr) return std::nullopt;
        ZANTERA_SPEECH_FUNCTIONS(ZANTERA_LOAD)
#undef ZANTERA_LOAD
        return loaded;
    }();
    return functions ? &*functions : nullptr;
}

// The story's texts are Japanese; the program's own are Japanese or English.
const char* LanguageOf(const std::string& utf8) {
    // Any character from U+3000 on (kana, kanji, full-width forms) is
    // encoded with a lead byte of 0xE3 or more.
    for (unsigned char c : utf8) {
        if (c >= 0xE3) return "ja";
    }
    return "en";
}

class SpeechDispatcher : public SpeechOutput {
public:
    explicit SpeechDispatcher(SpeechProblem problem) : problem_(std::move(problem)), worker_([this] { Run(); }) {}

    ~SpeechDispatcher() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    void Say(const QString& text) override {
        {
            std::lock_guard lock(mutex_);
            next_ = text.toUtf8().toStdString();
            cancel_ = true;
        }
        wake_.notify_one();
    }

    void Silence() override {
        {
            std::lock_guard lock(mutex_);
            next_.reset();
            cancel_ = true;
        }
        wake_.notify_one();
    }

private:
    void Run() {
        SPDConnection* connection = nullptr;
        std::optional<std::chrono::steady_clock::time_point> failedAt;
        std::string language;
        for (;;) {
            std::optional<std::string> text;
            bool cancel = false;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || cancel_ || next_.has_value(); });
                if (stop_) break;
                text.swap(next_);
                cancel = cancel_;
                cancel_ = false;
            }
            if (connection == nullptr && text) {
                if (failedAt && std::chrono::steady_clock::now() - *failedAt < kRetryAfter) continue;
                connection = Connect();
                failedAt.reset();
                if (connection == nullptr) {
                    failedAt = std::chrono::steady_clock::now();
                    continue;
                }
                language.clear();
            }
            if (connection == nullptr) continue;
            const SpeechFunctions* spd = Speech();
            if (cancel) spd->spd_cancel(connection);
            if (!text || text->empty()) continue;
            const char* wanted = LanguageOf(*text);
            if (language != wanted && spd->spd_set_language(connection, wanted) == 0) language = wanted;
            if (spd->spd_say(connection, SPD_TEXT, text->c_str()) < 0) {
                // The service went away: connect anew for the next text.
                spd->spd_close(connection);
                connection = nullptr;
                SetProblem(QStringLiteral("speech-dispatcher stopped answering"));
            }
        }
        if (connection != nullptr) Speech()->spd_close(connection);
    }

    SPDConnection* Connect() {
        const SpeechFunctions* spd = Speech();
        if (spd == nullptr) {
            SetProblem(QStringLiteral("%1 cannot be loaded").arg(QString::fromLatin1(kSpeechLibrary)));
            return nullptr;
        }
        char* error = nullptr;
        // The address from SPEECHD_ADDRESS or the user's default; the
        // service is started when it is not running.
        SPDConnection* connection = spd->spd_open2("zantera", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        if (connection == nullptr) {
            SetProblem(error != nullptr ? QString::fromUtf8(error).trimmed()
                                        : QStringLiteral("speech-dispatcher cannot be reached"));
            free(error);  // NOLINT: the library's own allocation
            return nullptr;
        }
        SetProblem(QString());
        return connection;
    }

    void SetProblem(const QString& problem) {
        if (problem == told_) return;
        told_ = problem;
        if (problem_) problem_(problem);
    }

    const SpeechProblem problem_;
    // The worker's own: the last problem told.
    QString told_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> next_;
    bool cancel_ = false;
    bool stop_ = false;
    // Last: it starts running as soon as it is made.
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SpeechOutput> OpenSpeechDispatcher(SpeechProblem problem) {
    return std::make_unique<SpeechDispatcher>(std::move(problem));
}

}  // namespace zantera
