#pragma once

#include <string>

namespace detail {

// The reason behind an errno value in German, for messages to the user.
std::string SystemErrorText(int error);

}  // namespace detail
