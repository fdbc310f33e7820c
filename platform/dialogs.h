#pragma once

#include "platform/types.h"

#include <string>

// A modal box centred on the screen, captioned with the application's title: no icon, one "OK"
// that Enter and Esc press.
void ShowMessage(const std::string& text);
// A modal box captioned "Information", with the information icon and one "OK".
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
