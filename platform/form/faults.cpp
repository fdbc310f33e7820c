/*
 * Builds the message of a description fault and keeps its parts for callers.
 */
#include "platform/form/faults.h"

// The base is initialised first, so the message is composed before the strings are moved into the
// members.
FormError::FormError(std::string file_, int line_, std::string word_, const std::string& what)
    : std::runtime_error(file_ + ":" + std::to_string(line_) + ": " + what + " '" + word_ + "'"),
      file(std::move(file_)), line(line_), word(std::move(word_))
{
}
