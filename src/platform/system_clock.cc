#include "platform/system_clock.h"

#include <sys/time.h>

#include <ctime>

#include "base/fault.h"

namespace kv {

TimeOfDay SystemClock::Now() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) throw Fault("cannot read the clock");
  // localtime_r reads the time zone once per process, so a second converts
  // to the same local time every time.
  if (now.tv_sec != convertedSecond_) {
    std::tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) {
      throw Fault("cannot convert the clock to local time");
    }
    convertedTime_ = {local.tm_hour, local.tm_min, local.tm_sec, 0};
    convertedSecond_ = now.tv_sec;
  }
  TimeOfDay time = convertedTime_;
  time.hundredths = static_cast<int>(now.tv_usec / 10000);
  return time;
}

}  // namespace kv
