// A pace for work that is asked for far more often than it can matter: Due() is true at
// most once per interval, and costs a read of the performance counter, no system call.
#pragma once

class Pace {
public:
    explicit Pace(double intervalSeconds) noexcept;

    // True when the interval has passed since Due() was last true (and on the first call);
    // the interval then starts again.
    bool Due() noexcept;

private:
    long long m_interval;  // in counter ticks
    long long m_next = 0;  // counter value from which Due() is true again
};
