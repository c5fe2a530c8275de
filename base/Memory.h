#pragma once
// One memory budget for every large buffer of the program together: value
// buffers and the images painted from them, frame sheets, the playback
// sheet. With overcommit an allocation far beyond the machine's memory
// succeeds and the process is killed while the buffer is filled, so large
// buffers are refused before they are allocated, counting what the others
// already hold.

#include <cstdint>
#include <optional>

// Half the physical memory, or less where the control group or the process's
// address space or data limits leave less (see MemoryLimits.h), unless a
// test has set a budget of its own.
uint64_t ImageMemoryBudget();
// 0 restores the default.
void SetImageMemoryBudget(uint64_t bytes);
// Bytes the reservations alive now hold.
uint64_t MemoryInUse();
// Whether bytes more would fit beside what is held now.
bool FitsInMemory(uint64_t bytes);

// A share of the budget, held for as long as the buffer it stands for
// lives, and given back when it is destroyed or released.
class TMemoryReservation {
public:
    TMemoryReservation() = default;
    TMemoryReservation(TMemoryReservation&& other) noexcept : FBytes(other.FBytes) { other.FBytes = 0; }
    TMemoryReservation& operator=(TMemoryReservation&& other) noexcept;
    TMemoryReservation(const TMemoryReservation&) = delete;
    TMemoryReservation& operator=(const TMemoryReservation&) = delete;
    ~TMemoryReservation() { Release(); }

    // The bytes, when they fit beside what is held now; nothing otherwise.
    static std::optional<TMemoryReservation> Take(uint64_t bytes);
    uint64_t Bytes() const { return FBytes; }
    // Gives back what is held beyond bytes (a temporary buffer freed).
    void ShrinkTo(uint64_t bytes);
    void Release();

private:
    explicit TMemoryReservation(uint64_t bytes) : FBytes(bytes) {}
    uint64_t FBytes = 0;
};
