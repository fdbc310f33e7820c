#pragma once

// Makes the interfaces of the layer's menu items: as Qt's own, but a command invoked through an
// assistive tool runs once the tool's call has returned, so that a command that opens a box or
// ends the program still answers.
void installMenuAccessibility();
