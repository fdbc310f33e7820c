#pragma once

// Makes the interfaces of radio groups and radio buttons: a group is a grouping named by its
// caption that labels the radio buttons it holds or frames; each button is a radio button
// that tells whether it is checked and is labelled by its group.
void installRadioAccessibility();
