#include "tests/support/HostTest.h"
