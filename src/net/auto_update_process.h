#pragma once
// The process operations of the update hand-over live in the platform layer; the update code
// names them as its own.

#include "platform/process.h"

namespace quorrin::net {

using platform::EndProcessNow;
using platform::IsAdministrator;
using platform::IsDebuggerPresent;
using platform::ProcessArguments;
using platform::StartDetached;
using platform::StartElevated;
using platform::WaitForParentToEnd;

}  // namespace quorrin::net
