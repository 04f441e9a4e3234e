// How the reporting tool turns an event into the request target it sends to
// the collector: percent-encoding into a bounded buffer.
#include <gtest/gtest.h>

#include <string>

#include "reporter/url_encode.h"

namespace {

// Widens each char to one UTF-16 unit, which matches the encoder only for ASCII text; the expected
// encodings are always ASCII.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Encodes into a fresh RequestTarget. A refusal fails the test, and the failure message carries
// the input bytes.
std::u16string Encoded(const std::string& bytes) {
    RequestTarget out;
    EXPECT_TRUE(AppendPercentEncoded(out, bytes.data(), bytes.size())) << bytes;
    return out.c_str();
}

TEST(PercentEncoding, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    struct Case {
        std::string bytes;
        std::string encoded;
    };
    // The table covers the empty input, the unreserved set, reserved punctuation, bytes above
    // 0x7F, an embedded NUL and control characters. The NUL case builds its string with an
    // explicit length of 3, so the NUL is not taken as a terminator.
    const Case cases[] = {
        {"", ""},
        {"ABCXYZabcxyz0189-._~", "ABCXYZabcxyz0189-._~"},
        {" ", "%20"},
        {"/", "%2F"},
        {"61730254_2016/2.40712.13005/2 startinstall", "61730254_2016%2F2.40712.13005%2F2%20startinstall"},
        {"\xE6\xBE\x88\xE7\xA6\xBE", "%E6%BE%88%E7%A6%BE"},  // 澈禾 in UTF-8
        {"\x80\xFF\xC0\x7F", "%80%FF%C0%7F"},
        {"a+b=c&d?e#f%g:h@i!j*k'l(m)n;o,p$q[r]s",
         "a%2Bb%3Dc%26d%3Fe%23f%25g%3Ah%40i%21j%2Ak%27l%28m%29n%3Bo%2Cp%24q%5Br%5Ds"},
        {std::string("a\0b", 3), "a%00b"},
        {"\t\r\n\"<>\\^`{|}", "%09%0D%0A%22%3C%3E%5C%5E%60%7B%7C%7D"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.bytes), Ascii(c.encoded)) << c.bytes;
}

TEST(PercentEncoding, EveryByteValueRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    const std::u16string encoded = Encoded(all);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == u'%') {
            // Reads the two hex digits after each '%' in base 16. The i += 2 below then skips past
            // them.
            decoded.push_back(
                char(std::stoi(std::string(encoded.begin() + i + 1, encoded.begin() + i + 3), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(char(encoded[i]));
        }
    }
    EXPECT_EQ(decoded, all);
    // The 66 unreserved bytes stay one unit each and the other 190 take three, so 66 + 570 = 636
    // units.
    EXPECT_EQ(encoded.size(), 66u + 3u * (256u - 66u));  // 66 unreserved characters
}

TEST(RequestTarget, JoinsTheEventToTheCollectorsPathAndQuery) {
    struct Case {
        std::u16string collector;
        std::u16string target;
    };
    // The percent-encoded form of the event text passed below: '/' becomes %2F and the space
    // becomes %20.
    const std::u16string event = u"event=61730254_2016%2F2.40712.13005%2F2%20startinstall";
    // A collector with no query gets '?', one with a query gets '&', and a trailing '?' or '&' is
    // reused. An empty path becomes "/", and everything from '#' onward is dropped, even a '?'
    // inside it.
    const Case cases[] = {
        {u"/collect", u"/collect?" + event},
        {u"/collect?site=7", u"/collect?site=7&" + event},
        {u"/collect?", u"/collect?" + event},
        {u"/collect?site=7&", u"/collect?site=7&" + event},
        {u"/", u"/?" + event},
        {u"", u"/?" + event},
        {u"?site=7", u"/?site=7&" + event},
        {u"/collect#top", u"/collect?" + event},
        {u"/collect?site=7#top?x", u"/collect?site=7&" + event},
        {u"/a/b.php?x=%20y", u"/a/b.php?x=%20y&" + event},
    };
    for (const Case& c : cases) {
        RequestTarget out;
        ASSERT_TRUE(BuildRequestTarget(c.collector.c_str(), "61730254_2016/2.40712.13005/2 startinstall", out));
        EXPECT_EQ(std::u16string(out.c_str()), c.target) << std::string(c.collector.begin(), c.collector.end());
    }
}

TEST(RequestTarget, ChineseEventIsSentAsPercentEncodedUtf8) {
    RequestTarget out;
    ASSERT_TRUE(BuildRequestTarget(u"/c", "\xE6\xBE\x88\xE7\xA6\xBE_7/1 canceladdsoftware", out));
    EXPECT_EQ(std::u16string(out.c_str()), u"/c?event=%E6%BE%88%E7%A6%BE_7%2F1%20canceladdsoftware");
}

// "/?event=" is 8 units; the target holds kRequestTargetUnits - 1 units.
constexpr size_t kRoomForEvent = kRequestTargetUnits - 1 - 8;

// kRoomForEvent fills the buffer to exactly kRequestTargetUnits - 1 units, and one more byte must
// be refused.
TEST(RequestTarget, FillsItsBufferExactlyAndRefusesOneUnitMore) {
    RequestTarget out;
    const std::string fits(kRoomForEvent, 'a');
    ASSERT_TRUE(BuildRequestTarget(u"", fits.c_str(), out));
    EXPECT_EQ(out.size(), kRequestTargetUnits - 1);

    const std::string tooLong(kRoomForEvent + 1, 'a');
    // out still holds the previous successful target here. The refusal must also clear it.
    EXPECT_FALSE(BuildRequestTarget(u"", tooLong.c_str(), out));
    EXPECT_TRUE(out.empty()) << "a refused target must not be sent in part";
}

TEST(RequestTarget, AnEscapeThatDoesNotFitWholeIsRefusedNotCut) {
    // Two units of room left for a byte that needs three ("%E6").
    const std::string event = std::string(kRoomForEvent - 2, 'a') + "\xE6";
    RequestTarget out;
    // After the 'a's only two units remain, and the escape "%E6" needs three, so the whole target
    // is refused rather than cut short.
    EXPECT_FALSE(BuildRequestTarget(u"", event.c_str(), out));
    EXPECT_TRUE(out.empty());

    RequestTarget partial;
    ASSERT_TRUE(partial.assign(u"/kept"));
    // Each '/' becomes "%2F", so these alone need about kRequestTargetUnits units before "/kept"
    // is counted. On failure the append must leave the earlier text untouched.
    const std::string bytes(kRequestTargetUnits / 3, '/');  // 3 units each: more than the room
    EXPECT_FALSE(AppendPercentEncoded(partial, bytes.data(), bytes.size()));
    EXPECT_EQ(std::u16string(partial.c_str()), u"/kept");
}

TEST(RequestTarget, LongCollectorPathIsRefused) {
    // The path alone, at kRequestTargetUnits + 1 units, exceeds the buffer before any event is
    // added.
    const std::u16string path = u"/" + std::u16string(kRequestTargetUnits, u'p');
    RequestTarget out;
    EXPECT_FALSE(BuildRequestTarget(path.c_str(), "e", out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
