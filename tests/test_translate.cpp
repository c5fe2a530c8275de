// Choosing the language from the locale's variables, and filling a
// translated text's places.
#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/Translate.h"

// The first value that is neither null nor empty decides alone, even when it names no known
// language: with "", "C" and "en_US.UTF-8" the search ends at "C" and gives Japanese. English
// needs "en" followed by the end, "_", "." or "@".
TEST(Language, TheFirstSetLocaleVariableDecides)
{
    struct TCase {
        const char* All;
        const char* Messages;
        const char* Lang;
        TLanguage Expected;
    };
    constexpr TLanguage en = TLanguage::English, ja = TLanguage::Japanese;
    const TCase cases[] = {
        {nullptr, nullptr, nullptr, ja},
        {nullptr, nullptr, "en_US.UTF-8", en},
        {nullptr, nullptr, "en", en},
        {nullptr, nullptr, "en.UTF-8", en},
        {nullptr, nullptr, "en@quot", en},
        {nullptr, nullptr, "en_GB", en},
        {nullptr, nullptr, "C", ja},
        {nullptr, nullptr, "C.UTF-8", ja},
        {nullptr, nullptr, "POSIX", ja},
        {nullptr, nullptr, "ja_JP.UTF-8", ja},
        {nullptr, nullptr, "eng", ja},  // not a language code of two letters
        {nullptr, nullptr, "de_DE.UTF-8", ja},
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", en},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", ja},
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ja},
        {"en_US.UTF-8", "C", "C", en},
        {"", "", "en_US.UTF-8", en},  // empty counts as not set
        {"", "C", "en_US.UTF-8", ja},
    };
    // A null prints as a dash, so a failing row shows it apart from an empty string.
    for (const TCase& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.All, c.Messages, c.Lang), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " " << (c.Lang ? c.Lang : "-");
}

// The template is filled in one pass: text put in for %1 is not searched again, so an argument
// "%2" survives even when a second argument exists.
TEST(Translate, ArgsFillsEachPlaceOnce)
{
    struct TCase {
        std::string Got;
        const char* Expected;
    };
    const TCase cases[] = {
        {Args("%1 の値 %2", "'a'", 7), "'a' の値 7"},
        {Args("%2 before %1", "one", "two"), "two before one"},
        {Args("%1%", 45), "45%"},                    // a per cent sign stays
        {Args("%1 and %2", "%2", "x"), "%2 and x"},  // an argument's own place stays
        {Args("%1 %3", "a", "b"), "a %3"},           // a place without an argument stays
        {Args("100% %", 1), "100% %"},               // no place at all
        {Args("%1", std::string("long") + " text"), "long text"},
        {Args("%1|%1", size_t(6000)), "6000|6000"},
        {Args("%1", int64_t(-2147483647) - 1), "-2147483648"},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

TEST(Translate, WithoutATranslatorTheTextIsTheProgramsOwn)
{
    // The translator is global to the process, so one left set by another test would spoil the
    // untranslated case below.
    ASSERT_EQ(gTextTranslator.load(), nullptr);
    EXPECT_EQ(TrText("Any", "戻る"), "戻る");
    // The plus turns the captureless lambda into a plain function pointer. Joining both arguments
    // shows that context and text arrive in order.
    gTextTranslator = +[](const char* context, const char* text) { return std::string(context) + ":" + text; };
    EXPECT_EQ(TrText("Manderu", "戻る"), "Manderu:戻る");
    // Reached even when the check above fails, since EXPECT_EQ does not end the test; later tests
    // then find no translator.
    gTextTranslator = nullptr;
}
