/*
 * Encodes a Snapshot as a little-endian binary slot file and stores it in a data folder by
 * replacing the slot whole. EncodeSnapshot writes a header (magic, version, story id, time,
 * caption), then every field in a fixed order, and ends with a digest of all the bytes before it.
 * DecodeSnapshot checks magic, version and digest first, then reads the same fields in the same
 * order and checks the range of each. WriteSlot holds a folder-wide flock on slots.lock, clears
 * leftover temporaries, writes a uniquely named temporary file, flushes it and renames it over the
 * slot.
 */
#include "progress/snapshot_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include "base/digest.h"
#include "base/game_sizes.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "progress/story_id.h"

namespace zantera {

namespace {

// The first four bytes of every slot file, by which ReadMagicAndVersion tells a foreign file
// apart.
constexpr std::string_view kMagic = "ZSAV";
// Upper bounds that Count applies on reading, so a damaged count cannot size a vector far beyond
// what the bytes could hold.
constexpr std::uint32_t kMaxCalls = kReturnCapacity;
constexpr std::uint32_t kMaxChoices = kChoiceCapacity;
// The largest scene picture read back; a stored picture that is wider or taller is refused.
constexpr std::uint32_t kMaxSceneWidth = kSceneWidth;
constexpr std::uint32_t kMaxSceneHeight = kSceneHeight;
// The format stores the flags and the items as tables of a fixed length
// with no count before them (snapshot_file.h): a story with more of either
// needs a new version of the format, not a silent misreading of old slots.
static_assert(kFlagCount == 100 && kItemCapacity == 100, "the slot format holds exactly 100 flags and 100 items");
// Writers of one data folder take turns on a lock of this file. One that
// waits longer than this for its turn gives up with an error rather than
// hold the game: a save takes milliseconds.
constexpr const char* kLockName = "slots.lock";
// Polled every 5 ms until this much time has passed, measured by steady_clock so that a change to
// the system time does not shorten or stretch the wait.
constexpr std::chrono::seconds kLongestWait{5};
// Temporary files are "slot-N.zsav.PID-COUNT.tmp"; earlier versions wrote
// "slot.zsav.tmp".
constexpr std::string_view kTemporaryStem = "slot";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Builds the file in memory: every number little-endian on any machine, and every string as a
// 32-bit byte count followed by its bytes, with no terminator.
class Writer {
public:
    void Bytes(std::string_view b) { out_.append(b); }
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        // Lowest byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Signed values are stored as their two's-complement bits, so -1 becomes FF FF FF FF.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void Str(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Bytes(s);
    }
    // The four strings go in this order, and Reader::Item must read them in the same order.
    void Item(const ItemEntry& e) {
        Str(e.Name);
        Str(e.Possession);
        Str(e.Usage);
        Str(e.Description);
    }
    std::string& Out() { return out_; }

private:
    std::string out_;
};

// Every read checks what is left: a truncated or damaged file ends in an
// error, never in a read past its end.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    // Returns a view into the input, not a copy, so it is valid only while the bytes given to the
    // Reader live.
    std::string_view Bytes(std::size_t n) {
        if (n > in_.size()) throw ScenarioError("the file ends too early");
        const std::string_view b = in_.substr(0, n);
        in_.remove_prefix(n);
        return b;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)[0]); }
    std::uint32_t U32() {
        const std::string_view b = Bytes(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)])} << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        // The low half is read in a statement of its own, because within one expression the order
        // of two U32 calls would not be fixed.
        const std::uint64_t low = U32();
        return low | (std::uint64_t{U32()} << 32);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    // Bytes checks the length against what is left, so a huge length in a damaged file fails
    // instead of allocating.
    std::string Str() { return std::string(Bytes(U32())); }
    // Any byte other than 0 or 1 counts as damage, not as true.
    bool Bool(const char* what) {
        const std::uint8_t v = U8();
        if (v > 1) throw ScenarioError(std::string(what) + " is neither 0 nor 1");
        return v == 1;
    }
    // n is checked before the caller resizes anything by it.
    std::uint32_t Count(std::uint32_t most, const char* what) {
        const std::uint32_t n = U32();
        if (n > most)
            throw ScenarioError(std::string("it holds ") + std::to_string(n) + " " + what + "; a story has at most " +
                                std::to_string(most));
        return n;
    }
    ItemEntry Item() {
        ItemEntry e;
        e.Name = Str();
        e.Possession = Str();
        e.Usage = Str();
        e.Description = Str();
        return e;
    }
    bool AtEnd() const { return in_.empty(); }
    // Compares without consuming and without throwing on short input, so a two-byte file is
    // reported as not a snapshot rather than as cut short.
    bool StartsWith(std::string_view prefix) const { return in_.substr(0, prefix.size()) == prefix; }

private:
    std::string_view in_;
};

// The caption is stored so that a slot list can show it, but DecodeSnapshot skips it and never
// puts it into the Snapshot.
void WriteHeader(Writer& w, const Snapshot& s) {
    w.Bytes(kMagic);
    w.U32(kSnapshotVersion);
    w.Str(s.storyId);
    w.I64(s.savedAt);
    w.Str(s.Caption());
}

// The magic and the version: a file that is not a snapshot of this version
// is told apart from a damaged one.
void ReadMagicAndVersion(Reader& r) {
    if (!r.StartsWith(kMagic)) throw ScenarioError("it is not a Zantera snapshot");
    r.Bytes(kMagic.size());
    const std::uint32_t version = r.U32();
    if (version != kSnapshotVersion) {
        throw ScenarioError("it is a snapshot of format " + std::to_string(version) + "; this Zantera reads format " +
                            std::to_string(kSnapshotVersion));
    }
}

// Every write failure reads the same way: the slot path, the step that failed, and the system's
// text for err.
[[noreturn]] void Fail(const std::string& path, const char* what, int err) {
    throw ScenarioError("Cannot write the snapshot '" + path + "' (" + what + "): " + std::strerror(err));
}

// Creates each folder along the path in turn, skipping the root: for "/a/b" it tries "/a" and then
// "/a/b". A folder that already exists is not an error.
void MakeFolders(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            Fail(directory, "create the folder", errno);
        }
        if (slash == std::string::npos) break;
    }
}

// The whole file, or nothing when there is no such file. Throws when it
// exists but cannot be read, or is no plain file of a snapshot's size.
std::optional<std::string> ReadFile(const std::string& path, std::size_t most) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the plain-file check below then
    // refuses; only ENOENT counts as no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw ScenarioError("Cannot read the snapshot '" + path + "': " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ScenarioError("Cannot read the snapshot '" + path + "': it is not a snapshot file");
    }
    // This limit holds whatever most is, so a call with most 0 still refuses an oversized file.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxSnapshotBytes) {
        ::close(fd);
        throw ScenarioError("Cannot read the snapshot '" + path + "': it holds " + std::to_string(st.st_size) +
                            " bytes, more than a snapshot may hold (" + SizeText(kMaxSnapshotBytes) + ")");
    }
    // Reads at most the size found and at most most bytes; with most 0 nothing is read, which is
    // how PeekSlot asks only whether the file exists.
    std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), most), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw ScenarioError("Cannot read the snapshot '" + path + "': " + std::strerror(err));
        }
        // A file that shrank after fstat ends early, and the string is cut to what actually
        // arrived.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

// The turn of one writer in a data folder, for as long as it lives. The lock
// lies on an open file, so the system lets it go when its holder is killed.
class SlotLock {
public:
    // O_NOFOLLOW and the plain-file check refuse a lock name that is a link or a device;
    // O_NONBLOCK keeps a FIFO there from stalling the open.
    SlotLock(const std::string& dataDirectory, const std::string& slotPath) {
        const std::string name = dataDirectory + "/" + kLockName;
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) Fail(slotPath, "lock", errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw ScenarioError("Cannot write the snapshot '" + slotPath + "' (lock): '" + name +
                                "' is not a plain file");
        }
        const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
        // Tries without blocking in a loop so that the wait can be bounded; EINTR just tries
        // again.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() > giveUp) {
                ::close(fd_);
                // A failure other than contention is reported with its system error; running out
                // of time gets its own message saying the slot is unchanged.
                if (err != EWOULDBLOCK) Fail(slotPath, "lock", err);
                throw ScenarioError("Cannot write the snapshot '" + slotPath + "': another game has been saving in " +
                                    "the same folder for " + std::to_string(kLongestWait.count()) +
                                    " seconds; nothing was saved, and the slot is left as it was");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Closing the descriptor releases the lock.
    ~SlotLock() { ::close(fd_); }
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

private:
    int fd_ = -1;
};

// Removes the temporary files of earlier writes (and anything planted under
// such a name), with the lock held.
void ClearTemporaryFiles(const std::string& dataDirectory) {
    // A folder that cannot be opened is passed over, and a failed unlink is ignored, because the
    // write goes on with a fresh name anyway.
    DIR* dir = ::opendir(dataDirectory.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Needs the stem, the suffix and at least one byte between them: "slot-2.zsav.41-0.tmp"
        // and "slot.zsav.tmp" are removed, but "slot.tmp" is not.
        if (name.size() > kTemporaryStem.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryStem) &&
            name.ends_with(kTemporarySuffix)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

// The field order here is the format itself: DecodeSnapshot reads in the same order, so a change
// to one needs the same change to the other and a new kSnapshotVersion.
std::string EncodeSnapshot(const Snapshot& s) {
    Writer w;
    WriteHeader(w, s);
    w.Str(s.scenarioName);
    w.U64(s.scenarioDigest);
    w.I32(s.CurrentLine);
    w.U8(s.ClickReceived);
    w.U8(s.ChoiceMade);
    w.I32(s.WaitLine);
    for (std::uint8_t f : s.Flags) w.U8(f);
    // The choice count comes before ChoiceBlockLine and the targets come after it; the reader
    // expects exactly this order.
    w.U32(static_cast<std::uint32_t>(s.ReturnStack.size()));
    for (std::int32_t line : s.ReturnStack) w.I32(line);
    w.U32(static_cast<std::uint32_t>(s.ChoiceTargets.size()));
    w.I32(s.ChoiceBlockLine);
    for (const std::string& t : s.ChoiceTargets) w.Str(t);
    for (const ItemEntry& e : s.Items) w.Item(e);
    w.Item(s.SelectedItem);
    const ShownState& v = s.shown;
    // The screen is stored as its enum value, and DecodeSnapshot accepts only Opening through
    // StaffRoll.
    w.U8(static_cast<std::uint8_t>(v.screen));
    w.U8(v.menuShown);
    w.Str(v.message);
    w.Str(v.title);
    w.U8(v.titleEnabled);
    w.U32(static_cast<std::uint32_t>(v.rows.size()));
    for (const std::string& row : v.rows) w.Str(row);
    w.U8(v.listEnabled);
    w.U8(v.portraitArea);
    w.I32(v.portrait);
    w.Str(v.sheet);
    w.Str(v.music);
    w.U8(v.musicPlaying);
    w.Str(v.rollText);
    w.U32(static_cast<std::uint32_t>(v.history.size()));
    for (const HistoryEntry& h : v.history) {
        w.Str(h.text);
        w.I32(h.portrait);
    }
    // One byte says whether a picture follows; the pixels are written raw, width times height
    // times 3 bytes, with no length in front.
    w.U8(s.scene.has_value());
    if (s.scene) {
        w.U32(static_cast<std::uint32_t>(s.scene->width));
        w.U32(static_cast<std::uint32_t>(s.scene->height));
        w.Bytes(std::string_view(reinterpret_cast<const char*>(s.scene->rgb.data()), s.scene->rgb.size()));
    }
    // The digest covers every byte written so far, header included, and becomes the last 8 bytes
    // of the file.
    w.U64(DigestOf(w.Out()));
    return std::move(w.Out());
}

// Magic and version are checked on the whole input first, so a foreign or newer file is named as
// such before the digest check could call it damaged.
Snapshot DecodeSnapshot(std::string_view bytes, std::string_view storyId) {
    Reader head(bytes);
    ReadMagicAndVersion(head);
    // Needs at least 16 bytes, the 8 of magic and version plus the 8 of the digest, which must
    // equal the digest of everything before it.
    if (bytes.size() < 8 + 8 ||
        DigestOf(bytes.substr(0, bytes.size() - 8)) != Reader(bytes.substr(bytes.size() - 8)).U64()) {
        throw ScenarioError("it is damaged or incomplete");
    }
    // Fields are read only from the part the digest covers, so the digest bytes are never taken as
    // data; magic and version are read again to get past them.
    Reader r(bytes.substr(0, bytes.size() - 8));
    ReadMagicAndVersion(r);
    Snapshot s;
    s.storyId = r.Str();
    // The story is checked right after its id, before the rest is decoded.
    if (!SameStory(s.storyId, storyId)) {
        throw ScenarioError("it belongs to another story ('" + s.storyId + "')");
    }
    s.savedAt = r.I64();
    r.Str();  // the caption, for lists only
    s.scenarioName = r.Str();
    s.scenarioDigest = r.U64();
    s.CurrentLine = r.I32();
    s.ClickReceived = r.Bool("ClickReceived");
    s.ChoiceMade = r.Bool("ChoiceMade");
    // A snapshot is taken only at a click wait or a choice wait, so at least one of the two must
    // still be 0.
    if (s.ClickReceived == 1 && s.ChoiceMade == 1) {
        throw ScenarioError("it was taken while the story waited for nothing");
    }
    s.WaitLine = r.I32();
    for (std::uint8_t& f : s.Flags) f = r.Bool("a flag");
    s.ReturnStack.resize(r.Count(kMaxCalls, "pending calls"));
    for (std::int32_t& line : s.ReturnStack) line = r.I32();
    s.ChoiceTargets.resize(r.Count(kMaxChoices, "choices"));
    s.ChoiceBlockLine = r.I32();
    for (std::string& t : s.ChoiceTargets) t = r.Str();
    for (ItemEntry& e : s.Items) e = r.Item();
    s.SelectedItem = r.Item();
    ShownState& v = s.shown;
    const std::uint8_t screen = r.U8();
    // Title (0) is refused along with any number past StaffRoll, because a game is never saved at
    // the title.
    if (screen < static_cast<std::uint8_t>(ScreenShown::Opening) ||
        screen > static_cast<std::uint8_t>(ScreenShown::StaffRoll)) {
        throw ScenarioError("its screen number " + std::to_string(screen) + " means nothing");
    }
    v.screen = static_cast<ScreenShown>(screen);
    v.menuShown = r.Bool("the menu");
    v.message = r.Str();
    v.title = r.Str();
    v.titleEnabled = r.Bool("the title");
    // The command list may hold no more rows than the choices a story can offer.
    v.rows.resize(r.Count(kMaxChoices, "rows of the command list"));
    for (std::string& row : v.rows) row = r.Str();
    v.listEnabled = r.Bool("the command list");
    v.portraitArea = r.Bool("the portrait");
    v.portrait = r.I32();
    if (v.portrait < -1 || v.portrait > 23) throw ScenarioError("its portrait number is outside -1 to 23");
    v.sheet = r.Str();
    v.music = r.Str();
    v.musicPlaying = r.Bool("the music");
    v.rollText = r.Str();
    // No more messages than the history keeps.
    const std::uint32_t entries = r.Count(kHistoryCapacity, "history messages");
    for (std::uint32_t i = 0; i < entries; ++i) {
        HistoryEntry h;
        h.text = r.Str();
        h.portrait = r.I32();
        if (h.portrait < -1 || h.portrait > 23) throw ScenarioError("a portrait number is outside -1 to 23");
        v.history.push_back(std::move(h));
    }
    if (r.Bool("the scene picture")) {
        const std::uint32_t width = r.U32();
        const std::uint32_t height = r.U32();
        // A zero side is refused too, so a picture that is present always has pixels.
        if (width < 1 || width > kMaxSceneWidth || height < 1 || height > kMaxSceneHeight) {
            throw ScenarioError("its scene picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " does not fit the picture area");
        }
        // Both sides are bounded above, so the product stays small, and Bytes refuses it if the
        // file holds fewer bytes.
        const std::string_view rgb = r.Bytes(std::size_t{width} * height * 3);
        s.scene = ScenePixels{static_cast<int>(width), static_cast<int>(height),
                              std::vector<std::uint8_t>(rgb.begin(), rgb.end())};
    }
    // Bytes left after the last field mean the file is not what its fields describe.
    if (!r.AtEnd()) throw ScenarioError("it has bytes after its end");
    return s;
}

std::string SlotPath(const std::string& dataDirectory, int slot) {
    return dataDirectory + "/slot-" + std::to_string(slot) + ".zsav";
}

void WriteSlot(const std::string& dataDirectory, int slot, const Snapshot& snapshot) {
    // Slot numbers run from kQuickSlot to kSlotCount; any other number is refused before any file
    // is touched.
    if (slot < kQuickSlot || slot > kSlotCount) throw ScenarioError("there is no slot " + std::to_string(slot));
    const std::string path = SlotPath(dataDirectory, slot);
    const std::string bytes = EncodeSnapshot(snapshot);
    // Refused before the folder or the lock is touched, so nothing on disk changes.
    if (bytes.size() > kMaxSnapshotBytes) {
        throw ScenarioError("Cannot write the snapshot '" + path + "': it would hold " + std::to_string(bytes.size()) +
                            " bytes, more than a snapshot may hold (" + SizeText(kMaxSnapshotBytes) +
                            "); nothing was saved, and the slot is left as it was");
    }
    MakeFolders(dataDirectory);
    // Held until the function returns, across the rename.
    const SlotLock lock(dataDirectory, path);
    // Holding the lock, no other writer is at work: a temporary file still
    // here was left by one that was killed, or planted.
    ClearTemporaryFiles(dataDirectory);
    // The process id and this counter give each write its own temporary name, even two writes from
    // one process; O_EXCL refuses any name that already exists.
    static std::atomic<unsigned> writes{0};
    const std::string temp = dataDirectory + "/" + std::string(kTemporaryStem) + "-" + std::to_string(slot) + ".zsav." +
                             std::to_string(::getpid()) + "-" + std::to_string(writes++) +
                             std::string(kTemporarySuffix);
    // Created afresh: never through a link, never opening a pipe.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) Fail(path, "create", errno);
    // Saves errno before close and unlink can change it, removes the half-written file and throws;
    // Fail never returns, so the write loop stops there.
    auto cleanup = [&](const char* what) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, what, err);
    };
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) cleanup("write");
        written += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the rename, so the slot name never points at a file that
    // has not been flushed.
    if (::fsync(fd) != 0) cleanup("flush");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "close", err);
    }
    // The rename replaces the old slot in one step: a reader sees either the old file or the new
    // one, never part of either.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "rename", err);
    }
    // Flushing the folder makes the rename itself last; a failure here is not reported, because
    // the new slot is already in place.
    const int dirFd = ::open(dataDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

Snapshot ReadSlot(const std::string& dataDirectory, int slot, std::string_view storyId) {
    if (slot < kQuickSlot || slot > kSlotCount) throw ScenarioError("there is no slot " + std::to_string(slot));
    const std::string path = SlotPath(dataDirectory, slot);
    // No limit beyond the snapshot size that ReadFile enforces itself.
    const std::optional<std::string> bytes = ReadFile(path, std::numeric_limits<std::size_t>::max());
    if (!bytes) throw ScenarioError("Slot " + std::to_string(slot) + " is empty ('" + path + "' does not exist)");
    try {
        return DecodeSnapshot(*bytes, storyId);
    } catch (const ScenarioError& e) {
        // Decoding errors get the path and the slot number in front.
        throw ScenarioError("Cannot load the snapshot '" + path + "' (slot " + std::to_string(slot) + "): " + e.what());
    }
}

// Has three outcomes: no file (present false), a snapshot that loads (present and readable, with
// its summary), or a file that is there but refused (present, with problem set and readable
// false).
SlotSummary PeekSlot(const std::string& dataDirectory, int slot, std::string_view storyId) {
    SlotSummary summary;
    try {
        std::optional<Snapshot> snapshot;
        try {
            snapshot = ReadSlot(dataDirectory, slot, storyId);
        } catch (const ScenarioError&) {
            // Empty, or there but refused: which of the two, asked apart so
            // that a damaged file is not mistaken for an empty slot.
            if (!ReadFile(SlotPath(dataDirectory, slot), 0)) return summary;
            // Rethrows the ReadSlot error so that it becomes the problem; if the probe itself
            // throws, its message becomes the problem instead.
            throw;
        }
        summary.present = true;
        summary.readable = true;
        summary.savedAt = snapshot->savedAt;
        summary.caption = snapshot->Caption();
        // Moved out, as the snapshot is not used again.
        summary.scenarioName = std::move(snapshot->scenarioName);
        summary.scene = std::move(snapshot->scene);
    } catch (const ScenarioError& e) {
        summary.present = true;
        summary.problem = e.what();
    }
    return summary;
}

}  // namespace zantera
