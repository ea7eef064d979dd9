// Name entry with its on-screen keyboard, the player list and the delete
// dialog.
#include <gtest/gtest.h>

#include <string>

#include "chars/hero.h"
#include "pages_support.h"
#include "res/lang.h"
#include "res/prof.h"
#include "screens/players.h"
#include "snd/snd.h"
#include "ui/edit.h"
#include "ui/scrollbar.h"

namespace {
std::string nameLayout() {
    std::string s =
        "[main]\nxs=320\nys=240\n"
        "[ok]\nx=115\ny=190\nxs=90\nys=22\n"
        "[line1]\nname=Type your name\n[plate]\n"
        "[edit]\nx=75\ny=68\nxs=170\nys=20\nname=left over\n";
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (size_t i = 0; i < letters.size(); ++i)
        s += "[" + letters.substr(i, 1) + "]\nx=" + std::to_string(31 + 20 * (i % 13)) + "\ny=" +
             std::to_string(104 + 22 * (i / 13)) + "\nxs=18\nys=18\n";
    s += "[_]\nx=105\ny=152\nxs=34\nys=18\nname=_\n";
    s += "[del]\nx=143\ny=152\nxs=34\nys=18\nname=Del\n";
    s += "[<-]\nx=181\ny=152\nxs=34\nys=18\nname=<-\n";
    s += "[back]\nx=24\ny=190\nxs=80\nys=22\n";
    for (int i = 1; i <= 6; ++i)
        s += "[extra" + std::to_string(i) + "]\nx=" + std::to_string(i < 4 ? 11 + 20 * i : 171 + 20 * i) +
             "\ny=152\nxs=18\nys=18\n";
    return s;
}

const char* kListLayout =
    "[main]\nxs=320\nys=240\n"
    "[delete]\nx=24\ny=180\nxs=80\nys=22\n"
    "[ok]\nx=216\ny=180\nxs=80\nys=22\n"
    "[new_user]\nx=110\ny=180\nxs=100\nys=22\n"
    "[bar]\nx=244\ny=60\nxs=16\nys=88\n"
    "[up]\nxs=16\nys=16\n[down]\nxs=16\nys=16\n[center]\nxs=16\nys=18\n"
    "[menu]\nx=60\ny=60\nxs=180\nys=88\n"
    "[item1]\nx=60\ny=62\nxs=180\nys=21\n"
    "[item2]\nx=60\ny=83\nxs=180\nys=21\n"
    "[item3]\nx=60\ny=104\nxs=180\nys=21\n"
    "[item4]\nx=60\ny=125\nxs=180\nys=21\n";

const char* kDeleteLayout =
    "[main]\nx=50\ny=55\nxs=220\nys=130\n"
    "[yes]\nx=70\ny=150\nxs=80\nys=22\n"
    "[no]\nx=170\ny=150\nxs=80\nys=22\n";

std::string text(const ieWnd* w) {
    char buf[256];
    w->GetText(buf);
    return buf;
}

class Players : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        put("data/ini/entername.ini", nameLayout());
        put("data/ini/profiles.ini", kListLayout);
        put("data/ini/dlgdel.ini", kDeleteLayout);
    }
    void type(const std::string& s) {
        for (char c : s) root->Char((uint8_t)c, 0);
    }
    std::string rows(PlayerListPage* page) {
        std::string s;
        for (int i = 0; i < page->list->ChildCount(); ++i) s += (i ? "," : "") + text(page->list->children[i]);
        return s;
    }
};
}  // namespace

TEST_F(Players, NameEntryTypesConfirmsAndCreatesTheProfileOnce) {
    auto* page = open(new NameEntryPage());
    EXPECT_EQ(text(page->edit), "");  // the layout's caption is emptied
    EXPECT_EQ(page->SelectedChild(), page->FindChild("ok"));
    key(13);  // an empty name is refused
    EXPECT_EQ(profTable.count, 0);
    type("Bob");
    key(13);  // Enter down and up
    ASSERT_EQ(profTable.count, 1);
    EXPECT_EQ(profTable.current, 0);
    EXPECT_STREQ(profTable.records[0].name, "Bob");
    EXPECT_NE(read("profiles.ini").find("name=Bob"), std::string::npos);
    settle();
    EXPECT_EQ(profTable.count, 1);
    EXPECT_EQ(top(), board);
}

TEST_F(Players, OkButtonConfirmsATypedName) {
    auto* page = open(new NameEntryPage());
    type("Ann");
    tapOn(page->FindChild("ok"));
    ASSERT_EQ(profTable.count, 1);
    EXPECT_STREQ(profTable.records[0].name, "Ann");
}

TEST_F(Players, OnScreenKeysTypeAndDelete) {
    put("data/translation.ini", "#nameKeys=\r\n");
    auto* page = open(new NameEntryPage());
    EXPECT_EQ(page->FindChild("extra1"), nullptr);  // English has no letters of its own
    for (const char* k : {"c", "a", "t", "_"}) tapOn(page->FindChild(k));
    EXPECT_EQ(text(page->edit), "cat_");
    EXPECT_EQ(page->SelectedChild(), page->edit);  // typing goes back to the field
    tapOn(page->FindChild("<-"));
    EXPECT_EQ(text(page->edit), "cat");
    root->KeyDown(36, 0);  // Home: caret to the start
    tapOn(page->FindChild("del"));
    EXPECT_EQ(text(page->edit), "at");
    // The device's Backspace removes one character, not two.
    root->KeyDown(35, 0);
    key(8);
    EXPECT_EQ(text(page->edit), "a");
    EXPECT_EQ(profTable.count, 0);
}

// A language's own letters get keys of their own (English has none), and they
// and any other typed Windows-1252 letter reach profiles.ini as single bytes.
TEST_F(Players, LanguageLettersHaveKeysAndAreStoredAsBytes) {
    put("data/french.ini", "#nameKeys=\xe9\xe8\xe7\r\n");
    langSet(LANG_FRENCH);
    auto* page = open(new NameEntryPage());
    ASSERT_NE(page->FindChild("extra3"), nullptr);
    EXPECT_EQ(text(page->FindChild("extra2")), "\xe8");
    EXPECT_EQ(page->FindChild("extra4"), nullptr);
    type("L");
    tapOn(page->FindChild("extra1"));
    type("a\x9c");  // oe ligature, typed
    EXPECT_EQ(text(page->edit), "L\xe9" "a\x9c");
    key(13);
    ASSERT_EQ(profTable.count, 1);
    EXPECT_STREQ(profTable.records[0].name, "L\xe9" "a\x9c");
    iniFree();
    EXPECT_NE(read("profiles.ini").find("name=L\xe9" "a\x9c"), std::string::npos) << read("profiles.ini");
}

TEST_F(Players, NamesHoldElevenCharacters) {
    auto* page = open(new NameEntryPage());
    type("abcdefghijkl");
    EXPECT_EQ(text(page->edit), "abcdefghijk");
    key(13);
    EXPECT_STREQ(profTable.records[0].name, "abcdefghijk");
}

TEST_F(Players, ListShowsTheCurrentPlayerWithEnoughNamesAfterIt) {
    players(6, 4);  // the fifth of six
    auto* page = open(new PlayerListPage());
    EXPECT_EQ(rows(page), "P2,P3,P4,P5");
    EXPECT_EQ(page->top, 2);
    EXPECT_EQ(page->row, 2);
    EXPECT_EQ(page->list->hilite, 2);
    EXPECT_EQ(page->list->selected, 2);
    EXPECT_EQ(page->scrollRange, 3);
    EXPECT_EQ(page->bar->range, 2);
    EXPECT_EQ(page->bar->pos, 2);

    players(6, 1);
    auto* second = open(new PlayerListPage());
    EXPECT_EQ(rows(second), "P1,P2,P3,P4");
    EXPECT_EQ(second->row, 0);

    players(3, 2);
    auto* shortList = open(new PlayerListPage());
    EXPECT_EQ(rows(shortList), "P0,P1,P2");
    EXPECT_EQ(shortList->list->hilite, 2);
    EXPECT_EQ(shortList->FindChild("delete")->state, WND_NORMAL);

    players(0, -1);
    auto* empty = open(new PlayerListPage());
    EXPECT_EQ(empty->list->ChildCount(), 0);
    EXPECT_EQ(empty->FindChild("delete")->state, WND_IGNORE);
}

TEST_F(Players, ScrollingMovesTheNamesOneAtATime) {
    players(6, 0);
    auto* page = open(new PlayerListPage());
    EXPECT_EQ(rows(page), "P0,P1,P2,P3");
    // Down on the last row hands the key to the scroll bar, which steps on release.
    page->list->Select(3, 0);
    key(40);
    EXPECT_EQ(rows(page), "P1,P2,P3,P4");
    EXPECT_EQ(page->list->hilite, -1);  // P0 is out of sight
    EXPECT_EQ(page->SelectedChild(), page->bar);
    key(40);
    key(40);  // at the end: nothing more
    EXPECT_EQ(rows(page), "P2,P3,P4,P5");
    key(38);  // up away from the first row moves nothing
    EXPECT_EQ(rows(page), "P2,P3,P4,P5");
    page->list->Select(0, 0);
    key(38);
    EXPECT_EQ(rows(page), "P1,P2,P3,P4");
}

TEST_F(Players, TapAndOkMakesThatPlayerCurrentWithItsSettings) {
    players(3, 0);
    heroSetVisible(0);
    auto* page = open(new PlayerListPage());
    tapOn(page->list->children[2]);
    EXPECT_EQ(page->chosen, 2);
    EXPECT_EQ(page->list->hilite, 2);
    tapOn(page->FindChild("ok"));
    EXPECT_EQ(profTable.current, 2);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_SOUND), profTable.records[2].effectsVolume);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_MUSIC), profTable.records[2].musicVolume);
    EXPECT_EQ(board->leafSet, profTable.records[2].balls);
    EXPECT_EQ(heroGet().visible, 1);
    EXPECT_NE(read("profiles.ini").find("current_user=2"), std::string::npos);
}

TEST_F(Players, EnterOnTheListChoosesTheSelectedRow) {
    players(3, 0);
    auto* page = open(new PlayerListPage());
    page->list->Select(1, 0);
    root->KeyDown(13, 0);
    EXPECT_EQ(page->chosen, 1);
    EXPECT_EQ(page->list->hilite, 1);
    EXPECT_EQ(page->SelectedChild(), page->bar);
}

TEST_F(Players, DeleteAsksThenRemovesTheChosenPlayer) {
    players(3, 0);
    auto* page = open(new PlayerListPage());
    tapOn(page->list->children[1]);
    tapOn(page->FindChild("delete"));
    settle();
    ASSERT_NE(dynamic_cast<DeleteDialog*>(top()), nullptr);
    EXPECT_EQ(profTable.current, 1);
    key(13);  // "yes" is selected first
    EXPECT_EQ(profTable.count, 2);
    EXPECT_STREQ(profTable.records[1].name, "P2");
    EXPECT_EQ(profTable.current, 0);
    EXPECT_NE(read("profiles.ini").find("num_user=2"), std::string::npos);
    auto* list = dynamic_cast<PlayerListPage*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(list), "P0,P2");

    // "no" keeps everyone and comes back to the list as well.
    tapOn(list->FindChild("delete"));
    settle();
    key(27);
    EXPECT_EQ(profTable.count, 2);
    EXPECT_NE(dynamic_cast<PlayerListPage*>(top()), nullptr);
}

// With nobody left the list is no dead end: a name entry opened from it can be
// left again with Escape, and "ok" (Escape too) leaves the list for the main
// menu, which asks for a name (the replay tests follow that part).
TEST_F(Players, DeletingTheLastPlayerLeavesAListThatCanBeLeft) {
    players(1, 0);
    auto* page = open(new PlayerListPage());
    tapOn(page->FindChild("delete"));
    settle();
    key(13);
    EXPECT_EQ(profTable.count, 0);
    auto* list = dynamic_cast<PlayerListPage*>(top());
    ASSERT_NE(list, nullptr);
    tapOn(list->FindChild("delete"));  // nobody to delete
    EXPECT_EQ(top(), list);
    for (bool tapBack : {true, false}) {
        tapOn(list->FindChild("new_user"));
        settle();
        auto* entry = dynamic_cast<NameEntryPage*>(top());
        ASSERT_NE(entry, nullptr);
        type("Zed");
        if (tapBack)
            tapOn(entry->FindChild("back"));
        else
            key(27);  // Escape is "back" here
        settle();
        EXPECT_EQ(profTable.count, 0) << "the typed name is dropped";
        list = dynamic_cast<PlayerListPage*>(top());
        ASSERT_NE(list, nullptr);
    }
    key(27);
    settle();
    EXPECT_EQ(top(), board);
    EXPECT_EQ(profTable.count, 0);
}

// Opened for want of any player, the name entry waits for a name: Escape there
// is "ok", which an empty name does not pass.
TEST_F(Players, TheFirstNameEntryIsNotLeftWithoutAName) {
    auto* page = open(new NameEntryPage());
    EXPECT_TRUE(page->FindChild("back")->hidden);
    tapOn(page->FindChild("back"));
    key(27);
    settle();
    EXPECT_EQ(top(), page);
    type("Al");
    key(27);
    settle();
    EXPECT_EQ(profTable.count, 1);
    EXPECT_EQ(top(), board);
}
