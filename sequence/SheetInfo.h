#pragma once
// What a frame sheet saved as PNG says of itself, so that playback needs no
// numbers from the user. Qt-free.
//
// Format, version 1: these lines, in this order, each ended by "\n".
//
//   Spirelle sheet 1
//   frame 200 200      width and height of one frame, 1 to 4096
//   count 49           number of frames, 1 to 10000
//
// Fields are separated by one space; integers are decimal.

#include <cstdint>
#include <string>
#include <string_view>

struct TSheetInfo {
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;
    int32_t Count = 0;
};

// The PNG text key the sheet's description is stored under.
inline constexpr const char* kSheetInfoKey = "Spirelle-Sheet";

std::string WriteSheetInfo(const TSheetInfo& info);
// False with a Japanese message (UTF-8) in `error`; `info` is then untouched.
bool ParseSheetInfo(std::string_view text, TSheetInfo& info, std::string& error);
