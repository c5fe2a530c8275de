// What a PNG frame sheet says of itself: round trip and damaged texts.
#include <gtest/gtest.h>

#include "sequence/SheetInfo.h"

// The text is compared byte for byte, so a change in wording, order or line ends fails here even
// if the parser follows along.
TEST(SheetInfo, ComesBackWholeAndDamageIsRefused)
{
    const TSheetInfo info{1200, 1200, 300};
    const std::string text = WriteSheetInfo(info);
    EXPECT_EQ(text, "Spirelle sheet 1\nframe 1200 1200\ncount 300\n");
    TSheetInfo back;
    std::string error;
    ASSERT_TRUE(ParseSheetInfo(text, back, error)) << error;
    EXPECT_EQ(back.FrameWidth, 1200);
    EXPECT_EQ(back.FrameHeight, 1200);
    EXPECT_EQ(back.Count, 300);

    struct Case {
        std::string text;
        const char* message;
    };
    // Each text has one kind of damage and must give its own message. The range cases sit just
    // outside the limits: 0 below 1, and 10001 above 10000.
    const Case cases[] = {
        {"", "連続拡大の画像の形式が違います（先頭は 'Spirelle sheet 1' のはずです）"},
        {"Spirelle sheet 2\nframe 1 1\ncount 1\n",
         "連続拡大の画像の形式が違います（先頭は 'Spirelle sheet 1' のはずです）"},
        {"Spirelle sheet 1\ncount 10\n", "'frame' の行がありません（'count' があります）"},
        {"Spirelle sheet 1\nframe 200\ncount 10\n", "'frame' の値は 2 個のはずですが 1 個あります"},
        {"Spirelle sheet 1\nframe 200 200 200\ncount 10\n", "'frame' の値は 2 個のはずですが 3 個あります"},
        {"Spirelle sheet 1\nframe 0 200\ncount 10\n", "'frame' の値 0 は 1 から 4096 の範囲にありません"},
        {"Spirelle sheet 1\nframe 200 x\ncount 10\n", "'frame' の値 'x' は整数ではありません"},
        {"Spirelle sheet 1\nframe 200 200\ncount 10001\n", "'count' の値 10001 は 1 から 10000 の範囲にありません"},
        {"Spirelle sheet 1\nframe 200 200\ncount 10", "'count' の行が改行で終わっていません"},
        {"Spirelle sheet 1\nframe 200 200\n", "'count' の行がありません"},
        {"Spirelle sheet 1\nframe 200 200\ncount 10\nmore\n", "連続拡大の画像の説明の終わりに余分な行があります"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // The 7s are markers that a failed parse must leave alone. In the case with the extra line
        // a valid count of 10 has already gone by, so the result may be filled in only once the
        // whole text has passed.
        TSheetInfo untouched{7, 7, 7};
        EXPECT_FALSE(ParseSheetInfo(k.text, untouched, error));
        EXPECT_EQ(error, k.message);
        EXPECT_EQ(untouched.Count, 7);
    }
}
