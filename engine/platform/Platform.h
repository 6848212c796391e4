#pragma once
// What the engine needs from the machine it runs on, in one place. The engine's
// core (everything in engine/ outside engine/platform/<name>/) uses only these
// types and functions; one platform library defines them. Which one is chosen
// when the program is linked (CMake's SUDOKU_PLATFORM, default "sdl"), so the
// core is built once and links with any of them. engine/platform/TEMPLATE.md
// says what a new platform implements.
//
// The pieces, each with its own section below:
//   window and frame loop  Window (open, events, present, pace), createWindow()
//   input                  InputEvent, delivered by Window::pollEvent
//   drawing a draw list    Window::present, Window::capture, Picture, createPicture()
//   image decoding         ImageDecoder, imageDecoder()
//   fonts                  FontSystem, FontHandle, fontSystem()
//   audio                  AudioDevice, Sound, audioDevice()
//   HTTP                   HttpTransport, httpTransport()
//   clock                  monotonicSeconds()
//   files                  defaultDataFolder(); file contents are read and
//                          written with POSIX calls, which every platform has
//
// Everything here is called on the engine's main thread, except
// HttpTransport::perform, which the HTTP client's workers call.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Types.h"

namespace engine {

class DrawList;

namespace render {
struct PixelMapping;
}

namespace platform {

// --- pictures -------------------------------------------------------------

// Pixels as the engine keeps them: RGBA, 8 bits a channel, rows top to bottom,
// width * height * 4 bytes.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// --- image decoding -------------------------------------------------------

enum class ImageFormat { Png, WebP };

// The largest picture to decode; a larger one is refused before its pixels are converted.
struct ImageLimits {
    std::int64_t maxSide = 0;
    std::int64_t maxPixels = 0;  // width times height
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The whole file's bytes of a picture whose header the core has already
    // read and checked (format and a size within the limits). Nothing when it
    // does not decode or turns out larger than the limits.
    virtual std::optional<Pixels> decode(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         const ImageLimits& limits) = 0;
    // Whether decode() would give pixels, and their size. A platform that can
    // tell without converting the picture leaves rgba empty (the pixels are
    // decoded when they are drawn); otherwise this is decode().
    virtual std::optional<Pixels> check(ImageFormat format, std::span<const std::uint8_t> bytes,
                                        const ImageLimits& limits) {
        return decode(format, bytes, limits);
    }
};
ImageDecoder& imageDecoder();

// --- fonts ----------------------------------------------------------------

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFile {
    std::string path;
    int index = 0;
};

// One face opened at one pixel size. Measures in pixels.
class FontHandle {
public:
    virtual ~FontHandle() = default;
    virtual int ascent() const = 0;
    virtual int descent() const = 0;  // positive, below the baseline
    virtual int lineSkip() const = 0;
    virtual bool hasGlyph(char32_t codepoint) const = 0;
    // How the next measure and render shape their text: the script's ISO 15924
    // tag ("Deva", "Zyyy") and its direction.
    virtual void setShaping(const char* scriptTag, bool rightToLeft) = 0;
    // Advance width of one line of UTF-8 text; nothing when it cannot be shaped.
    virtual std::optional<int> measure(const std::string& utf8) = 0;
    // One line drawn in the colour on transparent pixels, the baseline ascent()
    // below the picture's top; nothing when it cannot be drawn.
    virtual std::optional<Pixels> render(const std::string& utf8, const Color3B& color) = 0;
};

class FontSystem {
public:
    virtual ~FontSystem() = default;
    // False when fonts cannot be drawn at all (reported once by the platform).
    virtual bool ready() const = 0;
    // Nullptr when the file does not open as a font.
    virtual std::unique_ptr<FontHandle> open(const FontFile& font, int pixelSize) = 0;
    // The installed scalable font a family name ("Courier", "sans-serif") stands for.
    virtual std::optional<FontFile> findFamily(const std::string& family) = 0;
    // Installed scalable fonts that claim every one of these characters, best
    // first (the core still checks each with hasGlyph).
    virtual std::vector<FontFile> findCovering(const std::u32string& codepoints) = 0;
};
FontSystem& fontSystem();

// --- audio ----------------------------------------------------------------

// A decoded sound held by the device that loaded it.
class Sound {
public:
    virtual ~Sound() = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False (and silence) when the machine has no sound output.
    virtual bool open() = 0;
    virtual void close() = 0;  // every Sound must be gone before
    // A music track or an effect from a file; nullptr with the reason in lastError().
    virtual std::unique_ptr<Sound> loadMusic(const std::string& fullPath) = 0;
    virtual std::unique_ptr<Sound> loadEffect(const std::string& fullPath) = 0;
    virtual std::string lastError() const = 0;

    // One music track at a time; volume 0 .. 1.
    virtual bool playMusic(Sound& music, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool musicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Effects mix on channels of their own; gain 0 .. 1, pan -1 (left) .. 1 (right).
    // False when no channel is free.
    virtual bool playEffect(Sound& effect, bool loop, float gain, float pan) = 0;
    virtual void pauseEffects() = 0;
    virtual void resumeEffects() = 0;
    virtual void stopEffects() = 0;
};
AudioDevice& audioDevice();

// --- HTTP -----------------------------------------------------------------

struct HttpRequest {
    std::string url;
    long timeoutSeconds = 10;  // connecting and the whole transfer
    std::size_t maxBodyBytes = 0;
    long maxRedirects = 0;
};

struct HttpResult {
    bool transferred = false;  // an answer arrived whole (any status)
    long status = 0;           // 0 when no answer
    bool tooLarge = false;     // the body passed maxBodyBytes (transfer stopped)
    std::vector<std::uint8_t> body;
    std::string error;  // why the transfer failed
};

// A transport either blocks on the HTTP client's worker threads (perform) or,
// where the program has one thread only (a web page), starts each transfer
// and reports it done later on the main thread (start). Both give the same
// answers for the same server.
class HttpTransport {
public:
    using Done = std::function<void(HttpResult)>;
    virtual ~HttpTransport() = default;
    // True for a transport of the second kind: the client then calls start,
    // never perform, and has no workers.
    virtual bool startsTransfers() const { return false; }
    // One GET of an http or https address (other schemes, also by a redirect,
    // fail), following redirects. Runs on a worker thread and blocks; returns
    // early, failed, once `stop` is set. Several run at once.
    virtual HttpResult perform(const HttpRequest& request, const std::atomic<bool>& stop) = 0;
    // The same GET, started on the main thread; returns at once. `done` runs
    // later on the main thread (never within start) with the result perform
    // would have given. Only for a transport that startsTransfers().
    virtual void start(const HttpRequest& /*request*/, Done /*done*/) {}
};
HttpTransport& httpTransport();

// --- clock ----------------------------------------------------------------

// Seconds on a clock that never jumps (for frame pacing); its zero is arbitrary.
// Between frames a loop sleeps in Window::waitEvent.
double monotonicSeconds();

// --- files ----------------------------------------------------------------

// The folder an application of that folder name keeps its data in by default,
// with a trailing '/' (on a Linux desktop $XDG_DATA_HOME/NAME/ or
// ~/.local/share/NAME/). Not created here.
std::string defaultDataFolder(const std::string& folderName);

// --- input ----------------------------------------------------------------

// What happened at a window, positions in window points (origin top left).
struct InputEvent {
    enum class Kind {
        PointerDown,  // the primary button or a finger went down
        PointerMove,  // with or without a button held (see `held`)
        PointerUp,
        Wheel,  // `wheel` notches, positive away from the user, with the pointer at x, y
        Key,    // `key` pressed or released; `modifiers` as at the press
        CloseRequested,
        Resized,  // the window's new size in points
        Minimized,
        Restored,
        FocusLost,
        FocusGained,
        Exposed,  // what the window showed is lost: the next frame must be drawn
        Other,         // nothing the engine uses, but something happened
    };
    Kind kind = Kind::Other;
    float x = 0.0f;
    float y = 0.0f;
    bool primary = true;  // PointerDown/Up: the primary button (others touch nothing)
    bool held = false;    // PointerMove: the primary button is down
    float wheel = 0.0f;
    KeyCode key = KeyCode::NONE;
    bool pressed = false;
    KeyModifiers modifiers;
    int width = 0;
    int height = 0;
};

// --- window and frame loop --------------------------------------------------

struct WindowOptions {
    std::string title;
    int width = 480;  // in points
    int height = 800;
    int minWidth = 0;
    int minHeight = 0;
    bool resizable = true;
};

// Where a window's frame is drawn; what it costs decides how often to draw.
enum class Renderer {
    Automatic,  // the platform's choice for this machine
    Accelerated,
    Software,
};

class Window {
public:
    virtual ~Window() = default;
    // Opens the window; false with a message.
    virtual bool open(const WindowOptions& options, Renderer renderer, std::string& error) = 0;
    // The next event that came in, without waiting; false when there is none.
    virtual bool pollEvent(InputEvent& event) = 0;
    // Sleeps until the time passes (seconds), or sooner when an event comes in
    // and the platform can wake for it; true when one is waiting. The frame
    // loop sleeps here between frames.
    virtual bool waitEvent(double seconds) = 0;
    // The window's size in points, and in pixels of its picture (more on a
    // high-density screen).
    virtual Size sizeInPoints() const = 0;
    virtual Size sizeInPixels() const = 0;
    // Clears to black, draws the list through the mapping and shows it. The
    // picture stays shown until the next present (or an Exposed event).
    virtual void present(const DrawList& list, const render::PixelMapping& mapping) = 0;
    // Draws the list at width x height with the design size stretched over it,
    // as the window draws, and writes it as a PNG file; false with a message.
    virtual bool capture(const DrawList& list, const Size& design, int width, int height, const std::string& path,
                         std::string& error) = 0;
    // Which renderer it drew with ("opengl", "software", ...).
    virtual std::string rendererName() const = 0;
};
std::unique_ptr<Window> createWindow();

// A picture in memory that draw lists are drawn into, as a window draws them
// (screenshots without a window, tests, benchmarks).
class Picture {
public:
    virtual ~Picture() = default;
    // False (with the reason in error()) when it could not be made.
    virtual bool ok() const = 0;
    virtual const std::string& error() const = 0;
    // Clears to the colour, then draws the list with the design area stretched
    // over the whole picture.
    virtual void draw(const DrawList& list, const Size& design, const Color3B& background) = 0;
    virtual Color4B pixel(int x, int y) const = 0;
    virtual bool savePng(const std::string& path, std::string& error) const = 0;
};
std::unique_ptr<Picture> createPicture(int width, int height);

}  // namespace platform
}  // namespace engine
