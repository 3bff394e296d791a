#pragma once
// An environment variable set (or removed) for the life of an object. It returns to what it was
// before, the old value or none: a test must never leave a variable such as QUORRIN_CONFIG_HOME,
// which keeps every test away from the user's own settings, cleared for the tests after it.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace quorrin::testutil {

class TScopedEnv {
 public:
  // Sets `name` to `value`, or removes it for std::nullopt.
  TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    Set(value);
  }
  ~TScopedEnv() { Set(old_); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> old_;
};

// TZ for the life of an object, so that results do not depend on the machine's zone. POSIX
// zone rules ("CET-1CEST,M3.5.0,M10.5.0/3") need no time zone database.
class TScopedTimeZone {
 public:
  explicit TScopedTimeZone(const char* zone) {
    zone_.emplace("TZ", zone);
    ::tzset();
  }
  ~TScopedTimeZone() {
    zone_.reset();
    ::tzset();
  }
  TScopedTimeZone(const TScopedTimeZone&) = delete;
  TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

 private:
  std::optional<TScopedEnv> zone_;
};

}  // namespace quorrin::testutil
