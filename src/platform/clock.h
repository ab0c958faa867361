#ifndef KVELLAN6_PLATFORM_CLOCK_H_
#define KVELLAN6_PLATFORM_CLOCK_H_

namespace kv {

// The local time of day, as a PC's clock gives it.
struct TimeOfDay {
  int hours = 0;       // 0-23
  int minutes = 0;     // 0-59
  int seconds = 0;     // 0-59
  int hundredths = 0;  // 0-99
};

// The system clock, abstract so that tests can set the time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

// The real clock: local time, hundredths from the sub-second part. A run
// reads it once, where its draws start.
class SystemClock : public Clock {
 public:
  TimeOfDay Now() override;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_CLOCK_H_
