// The bare programs' clock: seconds from the performance counter.
#pragma once

double BareSeconds();
