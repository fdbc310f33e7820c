#include "session.h"

#include <QGuiApplication>
#include <cstdlib>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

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
        names = environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty()
            ? "wayland;xcb"
            : "xcb";
    std::vector<std::string> platforms;
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, ';');)
        platforms.push_back(name.substr(0, name.find(':')));  // "wayland:option" names "wayland"
    return platforms;
}

std::string xcbUnavailable()
{
    const std::string display = environment("DISPLAY");
    if (display.empty())
        return "DISPLAY is unset";
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool failed = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return failed ? "no X server at " + display : "";
}

bool acceptsConnections(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return connected;
}

// Where libwayland-client looks: WAYLAND_SOCKET, a descriptor handed over; else WAYLAND_DISPLAY
// (wayland-0 if unset), a path or a name in XDG_RUNTIME_DIR.
std::string waylandUnavailable()
{
    if (!environment("WAYLAND_SOCKET").empty())
        return "";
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
    return acceptsConnections(path) ? "" : "no Wayland compositor at " + name;
}

} // namespace

std::string displayUnavailable()
{
    std::string reasons;
    for (const std::string& platform : platformsToTry()) {
        std::string reason;
        if (platform == "xcb")
            reason = xcbUnavailable();
        else if (platform.starts_with("wayland"))
            reason = waylandUnavailable();
        if (reason.empty())
            return "";
        reasons += (reasons.empty() ? "" : ", and ") + reason;
    }
    return reasons;
}

void avoidStartingABus()
{
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    struct stat bus{};
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && stat((runtime + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    // Left without an address, libdbus would autolaunch a bus daemon that outlives the program.
    // An address of no known transport makes it fail at once, starting nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

bool displayConnectionLost()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection());
}
