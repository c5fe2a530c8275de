#pragma once
// Which language the program speaks, chosen from the locale as POSIX ranks
// its variables for messages: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty). English for "en" and "en_…"/"en.…"/"en@…";
// everything else, "C" and no locale included, keeps the program's own
// Japanese. Qt-free, header only.

#include <string_view>

enum class TLanguage { Japanese, English };

inline TLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    if (!chosen) return TLanguage::Japanese;
    const std::string_view name(chosen);
    if (name.substr(0, 2) != "en") return TLanguage::Japanese;
    if (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@') return TLanguage::English;
    return TLanguage::Japanese;
}
