#pragma once

#include <string>
#include <vector>

// The player's language. Every word of ours that a player meets is written in English, the source
// language, and looked up in the translation chosen at start-up; the games' own texts are never
// looked up, so they stay as they are in every language.

// The embedded translation for the first of the user's UI languages (as the toolkit reads them)
// that has one, as a resource path; empty where English comes first or none has one.
std::string translationFor(const std::vector<std::string>& uiLanguages);
// Installs the translation for the system's UI languages, once the toolkit runs.
void installTranslation();

// One phrase of ours in the player's language; where n is given, %n in it is said as n and the
// phrase takes the plural form that n asks for. The context names the game or the unit the phrase
// belongs to (the translator sees it); the comment tells apart two like phrases of one context,
// and a note for the translator goes in a //: comment above the call.
std::string translate(const char* context, const char* source, const char* comment = nullptr,
                      int n = -1);
// The context of the words that a form description gives assistive tools: its program's name,
// "Vornel" for "vornel/main_form.form".
std::string formContext(const std::string& description);
