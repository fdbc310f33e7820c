#include "platform/startup/session.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <X11/Xlib.h>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms the toolkit tries, first to last, as Qt 6.4 to 6.11 on Linux try them:
// QT_QPA_PLATFORM when set; otherwise wayland then xcb where WAYLAND_DISPLAY names a display or
// the session is a Wayland one, whatever else XDG_SESSION_TYPE says; otherwise xcb. The fault
// tests hold this against Qt's own choice.
std::vector<std::string> platformsToTry()
{
    std::string names = environment("QT_QPA_PLATFORM");
    if (names.empty())
        names =
            environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty()
                ? "wayland;xcb"
                : "xcb";
    std::vector<std::string> platforms;
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, ';');)
        platforms.push_back(name.substr(0, name.find(':'))); // "wayland:option" names "wayland"
    return platforms;
}

// The toolkit's own platforms that need no display server.
bool needsNoDisplay(const std::string& platform)
{
    for (const char* name :
         {"offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc", "vkkhrdisplay"})
        if (platform == name)
            return true;
    return false;
}

// The program's own connection to the X server, made to check it and kept, unused, to tell at
// any moment whether the server is still there.
xcb_connection_t* watch = nullptr;

bool drawable(const xcb_screen_t& screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths)) {
        if (depths.data->depth < 16)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)
                return true;
    }
    return false;
}

std::optional<std::string> xcbUnavailable()
{
    const std::string display = environment("DISPLAY");
    if (display.empty())
        return "DISPLAY is unset";
    int number = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &number);
    // The toolkit aborts on a screen the server lacks, and cannot paint on one of few colours.
    if (const int error = xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        char* host = nullptr;
        int server = 0;
        if (error == XCB_CONN_CLOSED_INVALID_SCREEN &&
            xcb_parse_display(display.c_str(), &host, &server, &number)) {
            std::free(host);
            return display + " has no screen " + std::to_string(number);
        }
        return "no X server at " + display;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem; ++i)
        xcb_screen_next(&screens);
    std::optional<std::string> reason;
    if (!screens.rem)
        reason = display + " has no screen " + std::to_string(number);
    else if (!drawable(*screens.data))
        reason = display + " offers no TrueColor or DirectColor visual of depth 16 or more";
    if (reason) {
        xcb_disconnect(connection);
        return reason;
    }
    if (watch)
        xcb_disconnect(watch);
    watch = connection;
    return std::nullopt;
}

bool acceptsConnections(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return connected;
}

// Where libwayland-client looks: WAYLAND_SOCKET, a descriptor handed over; else WAYLAND_DISPLAY
// (wayland-0 if unset), a path or a name in XDG_RUNTIME_DIR.
std::optional<std::string> waylandUnavailable()
{
    if (!environment("WAYLAND_SOCKET").empty())
        return std::nullopt;
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "XDG_RUNTIME_DIR is unset, so no Wayland display " + name;
        path = runtime + "/" + name;
    }
    if (acceptsConnections(path))
        return std::nullopt;
    return "no Wayland compositor at " + name;
}

} // namespace

std::optional<std::string> displayUnavailable()
{
    std::string reasons;
    for (const std::string& platform : platformsToTry()) {
        std::optional<std::string> reason;
        if (platform == "xcb")
            reason = xcbUnavailable();
        else if (platform.starts_with("wayland"))
            reason = waylandUnavailable();
        else if (!needsNoDisplay(platform))
            // The toolkit would say so in its own words, and abort where it knows no other.
            return "QT_QPA_PLATFORM names an unknown platform \"" + platform + "\"";
        if (!reason)
            return std::nullopt;
        reasons += (reasons.empty() ? "" : ", and ") + *reason;
    }
    return reasons;
}

void avoidStartingABus()
{
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    struct stat bus = {};
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && stat((runtime + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    // Left without an address, libdbus would autolaunch a bus daemon that outlives the program.
    // An address of no known transport makes it fail at once, starting nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

bool displayServerGone(int patienceMs)
{
    if (!watch)
        return false;
    // Nothing is asked on the watch, and what comes unasked (a keyboard mapping's change, told to
    // every client) stays unread: only the connection's end is waited for, not its data.
    pollfd end{xcb_get_file_descriptor(watch), POLLRDHUP, 0};
    return poll(&end, 1, patienceMs) > 0 && (end.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

bool displayConnectionLost()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection());
}

namespace {

char lostLine[256];
std::size_t lostLength = 0;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP};
struct sigaction previous[std::size(kFatalSignals)];

// Only async-signal-safe calls here. A fault with the server still there goes on as before.
void onFatalSignal(int signal)
{
    if (displayServerGone(kPatienceMs)) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lostLine, lostLength);
        _exit(1);
    }
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal)
            sigaction(signal, &previous[i], nullptr);
}

// Xlib's own handler prints its text and exits; the toolkit sets one of its own only once its
// display is open.
int onXlibConnectionBroken(Display*)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lostLine, lostLength);
    _exit(1);
}

} // namespace

void endFaultsOfALostDisplay(const std::string& line)
{
    lostLength = line.copy(lostLine, sizeof lostLine);
    XSetIOErrorHandler(onXlibConnectionBroken);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &action, &previous[i]);
}
