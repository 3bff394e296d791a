#pragma once
// The message a failure shows, for comparing it word for word.

#include <string>

#include "core/errors.h"

namespace quorrin::testutil {

// The message of the failure of type E (EFailure, or a kind of it such as EFileError) that
// `action` raises; "" when it raises none. Other exceptions pass through and fail the test.
template <typename E = EFailure, typename Action>
std::string MessageOf(Action&& action) {
  try {
    action();
  } catch (const E& failure) {
    return failure.what();
  }
  return "";
}

}  // namespace quorrin::testutil
