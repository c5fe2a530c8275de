#pragma once
// The limits a process's memory is held to besides the machine's size: the
// control group's (a Slurm job's --mem, a container's), the address space
// and data limits (ulimit -v, -d). Read from /proc and /sys; Qt-free, the
// readers pure functions of the texts so that they can be tested on
// fixtures.

#include <cstdint>
#include <string>
#include <string_view>

// The smallest memory limit that the control groups in `cgroupText` (the
// text of /proc/self/cgroup) set, the group's own and its parents' (version
// 2 memory.max, version 1 memory.limit_in_bytes), with the hierarchies
// mounted under `root` (/sys/fs/cgroup, or its "unified" and "memory"
// folders). 0 when none is set.
uint64_t CgroupMemoryLimit(std::string_view cgroupText, const std::string& root);

// A "Key:  N kB" line of /proc/self/status in bytes (VmSize, VmData,
// VmRSS); 0 when missing.
uint64_t StatusBytes(std::string_view statusText, std::string_view key);

// What a process may take for its large buffers: half the physical memory,
// and of each limit that is set (non-zero) three quarters of what the
// process does not hold yet (the rest is for what no budget counts: thread
// stacks, the toolkit, an encoder's own buffers).
struct TMemoryLimits {
    uint64_t Physical = 0;
    uint64_t Cgroup = 0, CgroupHeld = 0;  // the limit, and the process's resident memory
    uint64_t AddressSpace = 0, AddressSpaceHeld = 0;
    uint64_t Data = 0, DataHeld = 0;
};
uint64_t BudgetWithin(const TMemoryLimits& limits);

// This process's limits, read now.
TMemoryLimits ProcessMemoryLimits();
