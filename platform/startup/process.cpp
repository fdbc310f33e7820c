#include "platform/startup/process.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <strings.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Scales the toolkit can honour: below, the window would vanish to nothing; above, it would
// exceed every screen and need gigabytes of backing store.
constexpr double kLeastScale = 0.25;
constexpr double kGreatestScale = 16;

std::string range()
{
    return "a scale from " + QByteArray::number(kLeastScale).toStdString() + " to " +
           QByteArray::number(kGreatestScale).toStdString() + " is needed";
}

// What the toolkit reads as a number, it reads as this does; a value it cannot read it ignores.
bool honourableScale(const QByteArray& text)
{
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    return !ok || (std::isfinite(scale) && scale >= kLeastScale && scale <= kGreatestScale);
}

std::string setting(const char* name, const QByteArray& value, const std::string& need)
{
    return "cannot use " + std::string(name) + "=" + value.toStdString() + " (" + need + ")";
}

} // namespace

void secureStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // takes the lowest free number, this one
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<std::string> unusableToolkitSetting()
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!honourableScale(scale))
        return setting("QT_SCALE_FACTOR", scale, range());
    // "name=factor" or a bare factor per screen, separated by semicolons.
    const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    for (const QByteArray& entry : screens.split(';'))
        if (!honourableScale(entry.mid(entry.indexOf('=') + 1)))
            return setting("QT_SCREEN_SCALE_FACTORS", screens, range());
    // The toolkit scales the screen by the font resolution over 96, in whole numbers; 0 is unset.
    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    bool ok = false;
    const int dotsPerInch = dpi.trimmed().toInt(&ok);
    if (ok && dotsPerInch != 0 &&
        (dotsPerInch < 96 * kLeastScale || dotsPerInch > 96 * kGreatestScale))
        return setting("QT_FONT_DPI", dpi,
                       "a resolution from " + std::to_string(int(96 * kLeastScale)) + " to " +
                           std::to_string(int(96 * kGreatestScale)) + " dpi is needed");
    return std::nullopt;
}

namespace {
bool runtimeFolderKept = false;
std::string temporaryFolder;
bool temporaryFolderSet = false;
} // namespace

void keepTheToolkitFromMakingARuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return;
    const char* tmp = std::getenv("TMPDIR");
    temporaryFolderSet = tmp != nullptr;
    temporaryFolder = tmp ? tmp : "";
    setenv("TMPDIR", "/proc/self", 1);
    runtimeFolderKept = true;
}

void restoreTheTemporaryFolder()
{
    if (!runtimeFolderKept)
        return;
    if (temporaryFolderSet)
        setenv("TMPDIR", temporaryFolder.c_str(), 1);
    else
        unsetenv("TMPDIR");
    runtimeFolderKept = false;
}

bool tellsOfTheRuntimeFolder(const char* text)
{
    return runtimeFolderKept && std::strncmp(text, "QStandardPaths: ", 16) == 0;
}

void preferAUtf8Locale()
{
    const bool found = std::setlocale(LC_ALL, "") != nullptr;
    const char* codeset = nl_langinfo(CODESET);
    if (found && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0))
        return;
    if (std::setlocale(LC_ALL, "C.UTF-8"))
        setenv("LC_ALL", "C.UTF-8", 1);
}

std::optional<std::string> tooTightLimits()
{
    // Below these the toolkit's own start-up fails: a plugin or a font it cannot open, a thread it
    // cannot make, a stack that overflows in the font configuration. Each is twice or more what
    // the programs were seen to need.
    struct Need {
        int resource;
        const char* option;
        rlim_t least;
        const char* what;
    };
    constexpr Need kNeeds[] = {
        {RLIMIT_NOFILE, "-n", 16, "descriptors"},
        {RLIMIT_STACK, "-s", 256 << 10, "KiB of stack"},
        {RLIMIT_AS, "-v", rlim_t(256) << 20, "KiB of address space"},
    };
    for (const Need& need : kNeeds) {
        rlimit limit{};
        if (getrlimit(need.resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
            limit.rlim_cur >= need.least)
            continue;
        const bool bytes = need.resource != RLIMIT_NOFILE;
        const auto shown = [bytes](rlim_t value) {
            return std::to_string(bytes ? value >> 10 : value);
        };
        return "cannot start with ulimit " + std::string(need.option) + " " +
               shown(limit.rlim_cur) + " (" + shown(need.least) + " " + need.what + " are needed)";
    }
    return std::nullopt;
}
