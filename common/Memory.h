#pragma once
// How much memory one image may take. With overcommit an allocation far
// beyond the machine's memory succeeds and the process is killed while the
// image is filled, so large images are refused before they are allocated.

#include <cstdint>

// Half the physical memory, unless a test has set a budget of its own.
uint64_t ImageMemoryBudget();
// 0 restores the default.
void SetImageMemoryBudget(uint64_t bytes);
bool FitsInMemory(uint64_t bytes);
