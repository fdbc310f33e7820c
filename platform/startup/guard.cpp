#include "platform/startup/guard.h"

#include "platform/accessibility_bus.h"
#include "platform/fonts.h"
#include "platform/startup/process.h"
#include "platform/startup/session.h"

#include <QApplication>
#include <QFontInfo>
#include <cstdio>
#include <cstdlib>

namespace {

// The application's own title, which outlives every use here: one title, never a copy.
const std::string* programTitle = nullptr;
// From the making of the Qt application to its deletion: what the display's loss can break.
bool toolkitLive = false;
QApplication* application = nullptr; // once made
int toolkitArgc = 1;
char* toolkitArgv[2] = {nullptr, nullptr};
QtMessageHandler toolkitMessageHandler = nullptr;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", programTitle->c_str(), why.c_str());
    std::exit(1);
}

void endIfDisplayLostWithin(int patienceMs)
{
    if (toolkitLive &&
        (displayServerGone(patienceMs) || (application && displayConnectionLost()))) {
        std::fprintf(stderr, "%s: the display connection was lost\n", programTitle->c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// A message may be the first news of a lost display, and must then not reach stderr. No message
// waits for the watch once the application is made: the toolkit's own connection knows at once.
// While it is made, a warning shown may tell of the loss before the watch does, and waits that
// moment; the start's debug lines (hundreds, where asked for) and the hidden ones never wait.
void onToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool hidden = tellsOfTheRuntimeFolder(text.toUtf8().constData()) ||
                        tellsOfAnAssistiveToolsRequest(context.category, text);
    const bool mayTellOfTheLoss =
        !hidden && !application && type != QtDebugMsg && type != QtInfoMsg;
    endIfDisplayLostWithin(mayTellOfTheLoss ? kPatienceMs : 0);
    if (!hidden)
        toolkitMessageHandler(type, context, text);
}

// When the display server goes away, the toolkit warns and calls exit(1) from its event loop;
// the exit handlers would then tear down the libraries under a live application. The program
// ends at the warning instead, or at the first exit handler; while the application is being
// made, only the program's own watch on the server can tell.
void endOnALostDisplay()
{
    endFaultsOfALostDisplay(*programTitle + ": the display connection was lost\n");
    toolkitMessageHandler = qInstallMessageHandler(onToolkitMessage);
    std::atexit(endIfDisplayLost);
}

// The programs take no arguments, and pass none on.
QApplication* makeTheApplication(char* programFile)
{
    toolkitArgv[0] = programFile;
    toolkitLive = true;
    application = new QApplication(toolkitArgc, toolkitArgv);
    return application;
}

// A missing face finds a substitute; where not even one is found, every text shows as boxes. The
// toolkit then still lists the generic families, but none resolves.
void sayWhereNoFontIsInstalled()
{
    if (QFontInfo(systemFont()).family().isEmpty())
        std::fprintf(stderr, "%s: no font is installed, so no text can show\n",
                     programTitle->c_str());
}

} // namespace

QApplication* startTheToolkitGuarded(const std::string& title, char* programFile)
{
    programTitle = &title;
    // First: before anything opens a descriptor that could take a closed stream's number.
    secureStandardStreams();
    // Below them the toolkit's own start-up fails halfway, in its words, not the program's.
    if (const auto why = tooTightLimits())
        fail(*why);
    // A value set and then ignored would leave its user wondering why it has no effect.
    if (const auto why = unusableToolkitSetting())
        fail(*why);
    // Without a display the toolkit aborts, and on a screen of too few colours it cannot paint.
    if (const auto why = displayUnavailable())
        fail("cannot open a display (" + *why + ")");
    // With no session bus, libdbus would start a daemon that outlives the program.
    avoidStartingABus();
    // Left to itself the toolkit picks a UTF-8 locale too, and says so on stderr.
    preferAUtf8Locale();
    // From here on the display may go at any moment, the toolkit's own start-up included.
    endOnALostDisplay();
    // With XDG_RUNTIME_DIR unset the toolkit would make a folder of its own, and say so.
    keepTheToolkitFromMakingARuntimeFolder();
    // The toolkit sees the program's name alone, none of its own options.
    QApplication* made = makeTheApplication(programFile);
    // The toolkit has looked for its folder: the temporary folder is the user's again.
    restoreTheTemporaryFolder();
    // Exit handlers run last registered, first run: the one before the application was made
    // catches an exit while it is made, this one comes before the handlers its plugins registered.
    std::atexit(endIfDisplayLost);
    // Where no font at all is found, the window shows its texts as boxes: the user is told why.
    sayWhereNoFontIsInstalled();
    return made;
}

void endIfDisplayLost()
{
    endIfDisplayLostWithin(kPatienceMs);
}

void toolkitEnding()
{
    toolkitLive = false;
    application = nullptr;
}
