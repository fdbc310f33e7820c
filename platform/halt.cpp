/*
 * Ends the process in a fixed order: pending accessibility replies, then the forms, then the
 * replaceable exit step.
 */
#include "platform/halt.h"

#include "platform/accessibility_bus.h"
#include "platform/application.h"

#include <cstdio>
#include <cstdlib>

std::function<void(int)> haltProcess = [](int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
};

void Halt(int exitCode)
{
    sendPendingAccessibilityReplies();
    Application->destroyForms();
    haltProcess(exitCode);
    // Reached only if a replacement haltProcess returns; it keeps the noreturn promise.
    std::_Exit(exitCode);
}
