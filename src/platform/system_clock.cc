#include <sys/time.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/fault.h"

namespace kv {

TimeOfDay SystemClock::Now() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) throw Fault("cannot read the clock");
  std::tm local{};
  if (localtime_r(&now.tv_sec, &local) == nullptr) {
    throw Fault("cannot convert the clock to local time");
  }
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_usec / 10000)};
}

}  // namespace kv
