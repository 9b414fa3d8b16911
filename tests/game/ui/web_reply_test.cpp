// The web service's replies as the menu reads them: kinds checked, texts plain, room addresses
// of the right form only, and replies for a gone owner dropped.
#include "game/ui/web_reply.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"

namespace zd::game {
namespace {

// The part after "rtc:" must be exactly five letters or digits in either case, so four, six or a
// hyphen fail. Otherwise the form is host:port with a port from 1 to 65535; 0 and 65536 sit just
// outside each end, and 99999999 covers a number far beyond it.
TEST(WebReplyTest, RoomAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"rtc:AB12C", true},       {"rtc:abcde", true},        {"rtc:ABCD", false},
        {"rtc:ABCDEF", false},     {"rtc:AB-1C", false},       {"rtc:", false},
        {"192.168.1.4:9080", true}, {"host.example:1", true},  {"my-pc:65535", true},
        {"host:0", false},         {"host:65536", false},      {"host:99999999", false},
        {"host:", false},          {":9080", false},           {"host", false},
        {"", false},               {"javascript:alert(1)", false}, {"ws://host:9080", false},
        {"host:+80", false},       {"host :80", false},        {"[::1]:80", false},
    };
    for (const auto& [room, ok] : cases) EXPECT_EQ(is_room_address(room), ok) << room;
}

TEST(WebReplyTest, TextsAreTakenOnlyAsPlainText) {
    // The escapes stand in a raw string, so it is the JSON parser that turns them into a newline
    // and a line separator. Both are dropped with no space put in their place, while the bracket
    // tags stay as ordinary characters.
    const Record reply = Record::parse(R"({"text": "[b]Hi[/b]\nthere\u2028!", "n": 5, "list": ["a"], "nul": null})");
    EXPECT_EQ(reply_text(reply, "text"), "[b]Hi[/b]there!");
    for (const char* key : {"n", "list", "nul", "missing"}) EXPECT_EQ(reply_text(reply, key), "") << key;
    // A reply that is not an object gives an empty text too, even when it holds the key's own word
    // as an element or as its whole value.
    EXPECT_EQ(reply_text(Record::array({"text"}), "text"), "");
    EXPECT_EQ(reply_text(Record("text"), "text"), "");
    const Record long_text{{"text", std::string(1000, 'x')}};
    EXPECT_EQ(reply_text(long_text, "text").size(), REPLY_TEXT_MAX);
}

TEST(WebReplyTest, FriendsRepliesOfTheWrongShapeChangeNothing) {
    for (const char* bad : {R"({"ok": false, "friends": []})", R"({"ok": "true", "friends": []})",
                            R"({"ok": true})", R"({"ok": true, "friends": {"a": 1}})", R"([1, 2])", "null"})
        EXPECT_FALSE(read_friends(Record::parse(bad)).has_value()) << bad;
    // Seven entries go in and three come out: an empty name, an absent name, a bare string and a
    // number are each skipped without spoiling the rest. An "incoming" that is not a number counts
    // as 0. Bo's online is the number 1 rather than true, so he is offline.
    const auto list = read_friends(Record::parse(R"({"ok": true, "incoming": "many", "friends": [
        {"name": "Ada", "online": true, "room": "rtc:AB12C"},
        {"name": "Bo", "online": 1, "room": "rtc:AB12C"},
        {"name": "Cy", "online": true, "room": 9080},
        {"name": "", "online": true}, {"online": true}, "Dee", 4]})"));
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->friends.size(), 3u);
    EXPECT_EQ(list->incoming, 0);
    EXPECT_TRUE(list->friends[0].joinable());
    EXPECT_FALSE(list->friends[1].online);
    EXPECT_FALSE(list->friends[1].joinable()) << "an offline friend's room is not offered";
    EXPECT_TRUE(list->friends[2].online);
    EXPECT_FALSE(list->friends[2].joinable());
}

TEST(WebReplyTest, AReplyForAGoneOwnerDoesNothing) {
    int calls = 0;
    // Declared outside the block so that the handler outlives the node it was tied to.
    ReplyHandler handler;
    {
        Node owner;
        handler = owned_reply(&owner, [&calls](const Record&) { ++calls; });
        handler(Record::object());
        EXPECT_EQ(calls, 1);
    }
    handler(Record::object());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zd::game
