// The chosen language: from the environment on a first start, from "game.ini"
// once chosen, and the lookups that fall back to English key by key.
#include "common/tmp_root.h"

#include <string>

namespace {

class Lang : public TmpRoot {
protected:
    // The English and German texts of a small game.
    void putTexts() {
        put("data/translation.ini", "#yes=Yes\r\n#back=Back\r\n#nameKeys=\r\n[later]\r\n#late=no\r\n");
        put("data/english.ini", "[hero]\r\nHello1=Hi there!\r\nBye1=See you.\r\n[dialog]\r\npath=bubble.tga\r\n");
        put("data/german.ini", "#yes=Ja\r\n#nameKeys=\xe4\xf6\xfc\xdf\r\n[hero]\r\nHello1=Hallo, du!\r\n");
    }
};

TEST(LangEnvironment, FirstSetVariableDecides) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        int expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, LANG_ENGLISH},
        {nullptr, nullptr, "de_DE.UTF-8", LANG_GERMAN},
        {nullptr, nullptr, "fr_CA", LANG_FRENCH},
        {nullptr, nullptr, "es", LANG_SPANISH},
        {nullptr, nullptr, "en_GB.UTF-8", LANG_ENGLISH},
        {nullptr, nullptr, "C", LANG_ENGLISH},
        {nullptr, nullptr, "it_IT", LANG_ENGLISH},       // a language the game does not speak
        {nullptr, "fr_FR", "de_DE", LANG_FRENCH},        // LC_MESSAGES before LANG
        {"es_ES", "fr_FR", "de_DE", LANG_SPANISH},       // LC_ALL before both
        {"C", "fr_FR", "de_DE", LANG_ENGLISH},           // a set LC_ALL wins even when English
        {"", "", "de_AT", LANG_GERMAN},                  // empty counts as unset
        {"", "es_MX", nullptr, LANG_SPANISH},
        {nullptr, nullptr, "DE_de", LANG_ENGLISH},       // locale names are lower case
        {nullptr, nullptr, "d", LANG_ENGLISH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(langFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

// The process environment is read on a first start, when "game.ini" names no
// language (an older file, or a name the game does not know); a choice made
// is kept in the file beside the window settings, which stay as they were.
TEST_F(Lang, ChoiceRoundTripsThroughGameIni) {
    const char* saved = std::getenv("LC_ALL");
    std::string savedValue = saved ? saved : "";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);

    put("game.ini", "[main]\r\nname=Canopy\r\nx=10\r\ny=20\r\n");
    EXPECT_EQ(langCurrent(), LANG_FRENCH);
    put("game.ini", "[main]\r\nlanguage=klingon\r\n");
    iniFree();
    langForget();
    EXPECT_EQ(langCurrent(), LANG_FRENCH);

    put("game.ini", "[main]\r\nname=Canopy\r\nx=10\r\ny=20\r\n");
    iniFree();
    langSet(LANG_SPANISH);
    EXPECT_EQ(langCurrent(), LANG_SPANISH);
    iniFree();
    std::string text = read("game.ini");
    EXPECT_NE(text.find("language=spanish"), std::string::npos) << text;
    EXPECT_NE(text.find("x=10"), std::string::npos) << text;
    EXPECT_NE(text.find("name=Canopy"), std::string::npos) << text;
    langForget();
    EXPECT_EQ(langCurrent(), LANG_SPANISH);  // the file, not the environment
    langSet(LANG_ENGLISH);
    langForget();
    EXPECT_EQ(langCurrent(), LANG_ENGLISH);  // English chosen stays chosen

    if (saved) setenv("LC_ALL", savedValue.c_str(), 1);
    else unsetenv("LC_ALL");
}

TEST_F(Lang, TextsFallBackToEnglishKeyByKey) {
    putTexts();
    put("t.ini", "[s]\r\nyes=#yes\r\nback=#back\r\nnone=#none\r\n");
    auto text = [](const char* key) {
        std::string s;
        for (const uint16_t* w = iniGetText("t.ini", "s", key); *w; ++w) s += (char)*w;
        return s;
    };
    langSet(LANG_ENGLISH);
    EXPECT_EQ(text("yes"), "Yes");
    EXPECT_STREQ(langCaption("#nameKeys"), "");
    EXPECT_STREQ(langGetString("hero", "Hello1"), "Hi there!");
    EXPECT_STREQ(langTextFile(), "data/english.ini");

    langSet(LANG_GERMAN);
    EXPECT_STREQ(langTextFile(), "data/german.ini");
    EXPECT_EQ(text("yes"), "Ja");
    EXPECT_EQ(text("back"), "Back");  // not translated yet: English
    EXPECT_EQ(text("none"), "");
    EXPECT_STREQ(langCaption("#late"), "");  // captions are the list before the first section
    EXPECT_STREQ(langCaption("#nameKeys"), "\xe4\xf6\xfc\xdf");
    EXPECT_STREQ(langGetString("hero", "Hello1"), "Hallo, du!");
    EXPECT_STREQ(langGetString("hero", "Bye1"), "See you.");
    EXPECT_STREQ(langGetString("dialog", "path"), "bubble.tga");

    langSet(LANG_FRENCH);  // no file at all: all English
    EXPECT_EQ(text("yes"), "Yes");
    EXPECT_STREQ(langGetString("hero", "Hello1"), "Hi there!");
}

TEST_F(Lang, PicturesWithWordsHaveACopyPerLanguage) {
    put("data/ui/title.tga", "x");
    put("data/ui/german/title.tga", "x");
    struct Case {
        int lang;
        const char *path, *expected;
    } cases[] = {
        {LANG_GERMAN, "data/ui/title.tga", "data/ui/german/title.tga"},
        {LANG_GERMAN, "data/ui/plain.tga", "data/ui/plain.tga"},  // no copy: the one picture
        {LANG_GERMAN, "data/leaf/title.tga", "data/leaf/title.tga"},  // only data/ui/ has copies
        {LANG_FRENCH, "data/ui/title.tga", "data/ui/title.tga"},
        {LANG_ENGLISH, "data/ui/title.tga", "data/ui/title.tga"},
    };
    for (const Case& c : cases) {
        langSet(c.lang);
        EXPECT_STREQ(langPicture(c.path), c.expected) << langName(c.lang) << " " << c.path;
    }
}

}  // namespace
