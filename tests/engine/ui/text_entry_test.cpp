/*
 * Checks editing in a single-line text entry: typing, caret movement, selection, clipboard, length
 * limit and the repair of broken UTF-8. The fixture lays out one entry and gives it focus, because
 * typed text and keys go through gui to the focused control. Lengths and caret positions count
 * code points, not bytes. The last test exercises the decoder and encoder directly, without an
 * interface.
 */
#include "engine/ui/text_entry.h"

#include <gtest/gtest.h>

#include "engine/ui/clipboard.h"
#include "ui_fixture.h"

namespace zd::ui::test {
namespace {

class TextEntryTest : public UiTest {
protected:
    TextEntryTest() {
        entry = root->add<TextEntry>("Search...");
        entry->set_rect({100, 100}, {240, 38});
        layout();
        entry->grab_focus();
    }
    void type(const std::string& s) { gui->dispatch(InputEvent::typed(s)); }
    void key(Key k, int mods = 0) { gui->dispatch(InputEvent::key_press(k, mods)); }
    TextEntry* entry = nullptr;
};

TEST_F(TextEntryTest, TypesUtf8AndEditsByCharacter) {
    std::vector<std::string> changes;
    entry->text_changed.connect(entry, [&](const std::string& t) { changes.push_back(t); });
    type("Zoë");
    type(" ✓");
    EXPECT_EQ(entry->text(), "Zoë ✓");
    // Five code points, though the text takes eight bytes: ë has two and ✓ three.
    EXPECT_EQ(entry->length(), 5u);
    key(Key::Backspace);
    EXPECT_EQ(entry->text(), "Zoë ");
    key(Key::Left);
    key(Key::Left);
    // The caret stands after "Zo", so the o goes; Delete then removes the ë that follows the
    // caret. Both bytes of it have to go together.
    key(Key::Backspace);
    EXPECT_EQ(entry->text(), "Zë ");
    key(Key::Delete);
    EXPECT_EQ(entry->text(), "Z ");
    key(Key::Home);
    type("A");
    key(Key::End);
    type("B");
    EXPECT_EQ(entry->text(), "AZ B");
    // Two typed strings, two Backspaces, one Delete and two more typed strings. A string counts
    // once however long it is, and moving the caret counts for nothing.
    EXPECT_EQ(changes.size(), 7u);
    // Control characters never enter a single line.
    type("\t\n");
    EXPECT_EQ(entry->text(), "AZ B");
}

// Text that doesn't fit is cut rather than refused: with a limit of 4 and "ab" present, two of the
// three check marks still go in. A limit of 0 means no limit, and set_text() obeys the limit as
// well.
TEST_F(TextEntryTest, LengthLimitCountsCharacters) {
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string want;
    };
    const Case cases[] = {
        {14, {"PlayerNameIsLong"}, "PlayerNameIsLo"},
        {3, {"ééé", "é"}, "ééé"},
        {4, {"ab", "✓✓✓"}, "ab✓✓"},
        {0, {"unlimited text of any length"}, "unlimited text of any length"},
    };
    for (const Case& c : cases) {
        entry->set_text("");
        entry->max_length = c.limit;
        for (const std::string& t : c.typed) type(t);
        EXPECT_EQ(entry->text(), c.want);
    }
    entry->max_length = 5;
    entry->set_text("abcdefgh");
    EXPECT_EQ(entry->text(), "abcde");
    // Typing over a selection at the limit replaces it.
    key(Key::A, MOD_CTRL);
    type("xy");
    EXPECT_EQ(entry->text(), "xy");
}

TEST_F(TextEntryTest, SelectionAndClipboard) {
    type("hello world");
    key(Key::Left, MOD_SHIFT);
    key(Key::Left, MOD_SHIFT);
    key(Key::Left, MOD_SHIFT);
    EXPECT_EQ(entry->selected_text(), "rld");
    key(Key::C, MOD_CTRL);
    EXPECT_EQ(clipboard(), "rld");
    // Home drops the selection as it moves the caret; otherwise the paste would replace "rld"
    // instead of going in front.
    key(Key::Home);
    key(Key::V, MOD_CTRL);
    EXPECT_EQ(entry->text(), "rldhello world");
    key(Key::A, MOD_CTRL);
    key(Key::X, MOD_CTRL);
    EXPECT_EQ(entry->text(), "");
    EXPECT_EQ(clipboard(), "rldhello world");
    // A pasted line break becomes a space.
    set_clipboard("two\nlines");
    key(Key::V, MOD_CTRL);
    EXPECT_EQ(entry->text(), "two lines");
}

// Copy and cut both leave the clipboard alone while secret is set, and cut doesn't delete the text
// either, since it would be lost without a copy.
TEST_F(TextEntryTest, HiddenTextIsNeverCopied) {
    entry->secret = true;
    type("hunter2");
    set_clipboard("before");
    key(Key::A, MOD_CTRL);
    key(Key::C, MOD_CTRL);
    key(Key::X, MOD_CTRL);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(entry->text(), "hunter2");
}

TEST_F(TextEntryTest, EnterSubmitsAndArrowsStayInside) {
    std::string submitted;
    entry->text_submitted.connect(entry, [&](const std::string& t) { submitted = t; });
    type("room code");
    key(Key::Enter);
    EXPECT_EQ(submitted, "room code");
    key(Key::Left);
    EXPECT_TRUE(entry->has_focus());
    // One step left from the end of nine characters: the arrow moved the caret and not the focus.
    EXPECT_EQ(entry->caret(), 8u);
}

TEST_F(TextEntryTest, UnfocusedEntryIgnoresTyping) {
    entry->release_focus();
    type("x");
    EXPECT_EQ(entry->text(), "");
    // A click focuses it and puts the caret by the pointer.
    entry->set_text("abc");
    click(glm::vec2(101, 119));
    EXPECT_TRUE(entry->has_focus());
    EXPECT_EQ(entry->caret(), 0u);
    // Far to the right of the short text, so the caret goes to its end.
    click(glm::vec2(339, 119));
    EXPECT_EQ(entry->caret(), 3u);
}

// The three ways in must give the same result. Each byte that isn't part of a valid sequence
// becomes its own U+FFFD, so a surrogate written in three bytes yields three of them, and so does
// a four-byte character cut after its third byte. The highest code point, U+10FFFF, passes
// unchanged.
TEST_F(TextEntryTest, TypedPastedOrSetTextIsAlwaysValidUtf8) {
    struct Case {
        const char* name;
        std::string in;
        std::string want;
    };
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    const Case cases[] = {
        {"plain", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"high surrogate", "a\xED\xA0\x80", "a" + R + R + R},
        {"low surrogate", "\xED\xB0\x80z", R + R + R + "z"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"lead byte F8", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
        {"overlong", "\xC0\xAF", R + R},
        {"cut short", "ok\xF0\x9F\x99", "ok" + R + R + R},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        entry->set_text("");
        type(c.in);
        EXPECT_EQ(entry->text(), c.want) << "typed " << c.name;
        entry->set_text("");
        set_clipboard(c.in);
        entry->paste();
        EXPECT_EQ(entry->text(), c.want) << "pasted " << c.name;
        entry->set_text(c.in);
        EXPECT_EQ(entry->text(), c.want) << "set " << c.name;
        EXPECT_TRUE(utf8_valid(entry->text())) << c.name;
    }
}

TEST(Utf8Test, BrokenBytesBecomeReplacementCharacters) {
    // The literal is split after \xC3 because a hex escape takes in the hex digits that follow,
    // and b is one. The lone lead byte is replaced without swallowing that b, which gives five
    // code points: a, U+FFFD, b, the check mark and U+FFFD.
    const auto cps = utf8_decode(
        "a\xC3"
        "b\xE2\x9C\x93\xFF");
    ASSERT_EQ(cps.size(), 5u);
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_EQ(cps[3], 0x2713u);
    EXPECT_EQ(cps[4], 0xFFFDu);
    EXPECT_EQ(utf8_encode(utf8_decode("◆ • ✓ é")), "◆ • ✓ é");
}

}  // namespace
}  // namespace zd::ui::test
