#pragma once
// Counts every heap allocation of the process (the global operator new is
// replaced in AllocationCount.cpp).
long allocationCount();
