#include "update/WebAddress.h"

#include "update/UpdateTest.h"

namespace kestrovan::test {
namespace {

constexpr const char* empty = "URL server tidak boleh kosong.";
constexpr const char* malformed = "Format URL tidak valid.";
constexpr const char* foreignScheme = "Protokol tidak diizinkan. Hanya HTTP dan HTTPS yang didukung.";
constexpr const char* noHost = "Hostname server tidak valid.";
constexpr const char* blocked = "Akses ke host tersebut diblokir demi keamanan.";

std::string fetched(const std::string& text)
{
    const auto reading = parseWebAddress(text);
    const auto* address = std::get_if<WebAddress>(&reading);
    return address ? address->url : "none";
}

class ServerAddressTest : public UpdateTest {
protected:
    std::string verdict(const std::string& address)
    {
        const auto validation = manager->validateServerURL(address);
        EXPECT_EQ(validation.isValid, !validation.errorMsg.has_value());
        return validation.errorMsg.value_or("valid");
    }
    void expectVerdict(const std::string& expected, const std::vector<std::string>& addresses)
    {
        for (const auto& address : addresses)
            EXPECT_EQ(verdict(address), expected) << address;
    }
};

} // namespace

TEST_F(ServerAddressTest, AddressesOfTheWebPassTheirOwnMachineIncluded)
{
    expectVerdict("valid", {"http://127.0.0.1", "http://127.0.0.1:8080/version.json", "http://localhost",
                            "HTTPS://Host.Example", "http://10.0.0.1", "http://[::1]:80/x",
                            " \t\u2003https://host.example/a b \r\n", "http://user:secret@host.example",
                            "http://bücher.example", "https://host.example./", "https://host.example?x=y#z"});
}

TEST_F(ServerAddressTest, EachFaultHasItsMessage)
{
    expectVerdict(empty, {"", "   ", "\n\t \u00a0"});
    expectVerdict(malformed, {"http://[::1", "http://host:port/", "http://host:99999/", "http://ho st/",
                              "https://a\tb/", std::string("http://a\0b/", 11), "http://host.example／x/",
                              "http://\\host", "http://169％2e254.169.254/", "ftp://[bad"});
    expectVerdict(foreignScheme, {"ftp://host.example/", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b",
                                  "host.example", "host.example/version.json", "//host.example", "/version.json"});
    expectVerdict(noHost, {"http://", "https:///version.json", "https:///169.254.169.254/", "http:/host/x", "http:host",
                           "http://:80/", "http://user@/", "http://?x", "http://#x", "http:////host", "http://./"});
}

TEST_F(ServerAddressTest, NoSpellingOfABlockedHostPasses)
{
    expectVerdict(blocked, {"https://169.254.169.254",
                            "http://169.254.169.254:80/latest",
                            "http://2852039166/",
                            "http://0xA9FEA9FE/",
                            "http://0xa9.0xfe.0xa9.0xfe/",
                            "http://0251.0376.0251.0376/",
                            "http://025177524776/",
                            "http://169.254.43518/",
                            "http://169.16689662/",
                            "http://169.254.169.0376/",
                            "http://169.254.169.254./",
                            "http://2852039166./",
                            "http://1%369.254.169.254/",
                            "http://１６９.254.169.254/",
                            "http://１６９。２５４。１６９。２５４/",
                            "http://２８５２０３９１６６/",
                            "http://0ｘA9FEA9FE/",
                            "http://[::ffff:169.254.169.254]/",
                            "http://[::ffff:a9fe:a9fe]/",
                            "http://[0:0:0:0:0:ffff:a9fe:a9fe%25eth0]/",
                            "http://user:secret@169.254.169.254/",
                            "http://host.example@169.254.169.254/",
                            "http://host.example\\@169.254.169.254/",
                            "http://metadata.google.internal/",
                            "http://METADATA.Google.Internal:8080/x",
                            "http://metadata.google.internal./",
                            "http://metadata.google.internal%2e/",
                            "http://ⓜetadata.google.internal/"});
    expectVerdict("valid", {"http://169.254.169.253/", "http://169.254.169.254.example/",
                            "http://x.metadata.google.internal.example/", "http://host.example/169.254.169.254",
                            "http://host.example/?http://169.254.169.254/", "http://host.example/#@169.254.169.254"});
}

TEST_F(ServerAddressTest, WhatIsFetchedIsWhatWasChecked)
{
    EXPECT_EQ(fetched("HTTPS://Host.Example./a b?c"), "https://host.example/a%20b?c");
    EXPECT_EQ(fetched("http://bücher.example/é"), "http://xn--bcher-kva.example/%c3%a9");
    EXPECT_EQ(fetched("http://0x7f.1:80/"), "http://127.0.0.1:80/");
    EXPECT_EQ(fetched("http://[0:0::1]/"), "http://[::1]/");
    for (const auto* text : {"https://host.example/x?a=%zz", "http://user:p%40ss@host.example:8080/a//b/../c#d"})
        EXPECT_EQ(fetched(fetched(text)), fetched(text));
}

TEST_F(ServerAddressTest, TheStoredAddressIsCompletedToThatOfTheManifest)
{
    const auto resolved = [&](const std::string& stored) {
        manager->setServerURL(stored);
        return manager->resolvedURL().value_or("none");
    };
    EXPECT_EQ(resolved("https://host.example"), "https://host.example/version.json");
    EXPECT_EQ(resolved("  https://host.example/ \n"), "https://host.example/version.json");
    EXPECT_EQ(resolved("https://host.example/kestrel"), "https://host.example/kestrel/version.json");
    EXPECT_EQ(resolved("https://host.example/other.json"), "https://host.example/other.json");
    EXPECT_EQ(resolved("https://host.example/api?product=1"), "https://host.example/api?product=1");
    EXPECT_EQ(resolved("https://host.example?next=/"), "https://host.example/?next=/version.json");
    EXPECT_EQ(resolved("http://2852039166"), "none");
    EXPECT_EQ(resolved("host.example"), "none");
    EXPECT_EQ(resolved(""), "none");
}

TEST_F(ServerAddressTest, OnlyLinksOfTheWebAreOpened)
{
    for (const auto* link : {"javascript:alert(1)", "file:///etc/passwd", "ftp://host.example/x", "", "host.example",
                             "-h", " https://host.example", "https://host.example/\n"})
        manager->openDownloadURL(link);
    EXPECT_TRUE(laptop.desktop().openedAddresses.empty());

    manager->openDownloadURL("https://host.example/Guard.dmg");
    manager->openDownloadURL("HTTP://169.254.169.254/x");
    EXPECT_THAT(laptop.desktop().openedAddresses,
                ::testing::ElementsAre("https://host.example/Guard.dmg", "http://169.254.169.254/x"));
}

} // namespace kestrovan::test
