// The low-rating mail link: subject and body percent-encoded so that they arrive whole.

#include "game/rating/MailLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game::testing {
namespace {

// The inverse of the encoding, as a mail program reads a query value.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value of `key` in a mailto link's query ("?a=1&b=2"), still encoded.
std::string QueryValue(const std::string& link, const std::string& key) {
    const size_t q = link.find('?');
    if (q == std::string::npos) return {};
    size_t at = q + 1;
    while (at <= link.size()) {
        size_t end = link.find('&', at);
        if (end == std::string::npos) end = link.size();
        const std::string pair = link.substr(at, end - at);
        if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
        at = end + 1;
    }
    return {};
}

TEST(MailLink, EncodesEverythingButTheUnreservedCharacters) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"Hollow House feedback", "Hollow%20House%20feedback"},
        {"Fish & chips?", "Fish%20%26%20chips%3F"},
        {"a=b#c%d+e/f", "a%3Db%23c%25d%2Be%2Ff"},
        {"[3 Stars]", "%5B3%20Stars%5D"},
        {"keep-these_.~AZaz09", "keep-these_.~AZaz09"},
        {"line one\nline two", "line%20one%0D%0Aline%20two"},
        {"crlf\r\nstays one break", "crlf%0D%0Astays%20one%20break"},
        {"lone\rcr", "lone%0D%0Acr"},
        {"two\n\nbreaks", "two%0D%0A%0D%0Abreaks"},
        {"caf\xC3\xA9", "caf%C3%A9"},  // UTF-8 bytes, upper-case hex
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MailLink::Encode(c.text), c.encoded) << c.text;
}

TEST(MailLink, SubjectAndBodyWithReservedCharactersArriveWhole) {
    const std::string subject = "Bugs & crashes? #1 [3 Stars]";
    const std::string body = "Line 1: 100% scary\nLine 2: a=b&c=d";
    const std::string link = MailLink::Build("feedback@hollowhouse.example", subject, body);

    EXPECT_EQ(link.rfind("mailto:feedback@hollowhouse.example?subject=", 0), 0u) << link;
    // Exactly the two fields: nothing in the texts starts a field of its own.
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1) << link;
    EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1) << link;
    EXPECT_EQ(link.find_first_of(" \r\n#"), std::string::npos) << link;
    EXPECT_EQ(Decode(QueryValue(link, "subject")), subject);
    EXPECT_EQ(Decode(QueryValue(link, "body")), "Line 1: 100% scary\r\nLine 2: a=b&c=d");
}

TEST(MailLink, AnEmptyAddressStillMakesALink) {
    EXPECT_EQ(MailLink::Build("", "s", "b"), "mailto:?subject=s&body=b");
}

}  // namespace
}  // namespace game::testing
