/*
 * Works out how many bytes the process may take for large buffers from the machine's memory, its
 * control groups and its resource limits. ProcessMemoryLimits pairs each limit with what is
 * already held against it, and BudgetWithin, which reads nothing itself, reduces the set to one
 * number. Throughout, 0 means "no limit", so two limits have to be combined with Smaller; std::min
 * would let a missing limit win.
 */
#include "base/MemoryLimits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    // A file that cannot be opened reads as empty text, which LimitIn turns into no limit and
    // StatusBytes into 0.
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A limit file's value: a number of bytes, "max" or a huge number for none.
uint64_t LimitIn(const std::string& path)
{
    const std::string text = ReadText(path);
    uint64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // "max" has no leading digit, so from_chars reports an error and the text counts as no limit.
    if (r.ec != std::errc() || value == 0) return 0;
    // Version 1 writes "no limit" as the largest page-aligned 63-bit value.
    return value >= (uint64_t(1) << 62) ? 0 : value;
}

uint64_t Smaller(uint64_t a, uint64_t b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// The smallest limit of `file` in the group at `path` and its parents.
uint64_t LimitAlong(const std::string& mount, std::string path, const char* file)
{
    uint64_t limit = 0;
    for (;;) {
        // The slash is added only where the path does not end in one, so the root group "/" does
        // not give a double slash.
        limit = Smaller(limit, LimitIn(mount + path + (path.empty() || path.back() != '/' ? "/" : "") + file));
        if (path.empty() || path == "/") return limit;
        const size_t slash = path.find_last_of('/');
        // "/a/b" becomes "/a" and then the empty path, which stands for the mount itself and ends
        // the walk after its file is read.
        path = slash == 0 || slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
}

uint64_t Remaining(uint64_t limit, uint64_t held)
{
    if (limit == 0) return 0;
    // With a limit of 8 GiB and 2 GiB held this gives 4.5 GiB. When the limit is used up the
    // answer is 1, because 0 would read as no limit. Dividing first keeps the product from
    // overflowing.
    return held < limit ? (limit - held) / 4 * 3 : 1;
}

uint64_t RlimitBytes(int resource)
{
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
    return uint64_t(r.rlim_cur);
}
}  // namespace

uint64_t CgroupMemoryLimit(std::string_view cgroupText, const std::string& root)
{
    uint64_t limit = 0;
    std::istringstream lines{std::string(cgroupText)};
    for (std::string line; std::getline(lines, line);) {
        // "0::/path" (version 2) or "N:memory,…:/path" (version 1).
        const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        // Version 2 has hierarchy 0 and an empty controller list. In version 1 the list is wrapped
        // in commas before the search, so that "memory" matches a whole name and not part of one.
        if (line.compare(0, a, "0") == 0 && controllers.empty()) {
            for (const char* mount : {"", "/unified"})
                limit = Smaller(limit, LimitAlong(root + mount, path, "memory.max"));
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            limit = Smaller(limit, LimitAlong(root + "/memory", path, "memory.limit_in_bytes"));
        }
    }
    return limit;
}

uint64_t StatusBytes(std::string_view statusText, std::string_view key)
{
    const std::string wanted = std::string(key) + ":";
    size_t at = 0;
    while (at < statusText.size()) {
        const size_t eol = std::min(statusText.find('\n', at), statusText.size());
        const std::string_view line = statusText.substr(at, eol - at);
        // For a last line without a newline this steps past the end of the text, which ends the
        // loop.
        at = eol + 1;
        if (line.substr(0, wanted.size()) != wanted) continue;
        std::string_view rest = line.substr(wanted.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        uint64_t kb = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), kb);
        return kb * 1024;
    }
    return 0;
}

uint64_t BudgetWithin(const TMemoryLimits& l)
{
    uint64_t budget = l.Physical / 2;
    budget = Smaller(budget, Remaining(l.Cgroup, l.CgroupHeld));
    budget = Smaller(budget, Remaining(l.AddressSpace, l.AddressSpaceHeld));
    budget = Smaller(budget, Remaining(l.Data, l.DataHeld));
    return budget;
}

TMemoryLimits ProcessMemoryLimits()
{
    TMemoryLimits l;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Unknown: assume a small machine.
    l.Physical = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : uint64_t(1) << 32;
    const std::string status = ReadText("/proc/self/status");
    l.Cgroup = CgroupMemoryLimit(ReadText("/proc/self/cgroup"), "/sys/fs/cgroup");
    l.CgroupHeld = StatusBytes(status, "VmRSS");
    l.AddressSpace = RlimitBytes(RLIMIT_AS);
    l.AddressSpaceHeld = StatusBytes(status, "VmSize");
    l.Data = RlimitBytes(RLIMIT_DATA);
    l.DataHeld = StatusBytes(status, "VmData");
    return l;
}
