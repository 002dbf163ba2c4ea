/*
 * Checks the text conversions by exact expected results: the field cipher, SQL numbers and dates,
 * list pieces, text helpers and the machine id. The cipher is compared with a second construction
 * made here, whose raw bytes go through base64 to match what FnCriptografia returns; the round
 * trips then run FnDecriptografia on that output. Cases share no data, but the locale test changes
 * a process-wide setting and has to put it back for those that follow.
 */
#include "dates.h"
#include "formatos.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QTemporaryDir>

#include <clocale>
#include <fstream>

using namespace korvanta;

namespace {

// The cipher computed the slow, obvious way with a plain AES block function:
// one block encryption per byte, register shifted by hand.
std::string referenceCipherBytes(const std::string& plain, const std::string& key) {
    // A SHA-256 digest is 32 bytes, exactly an AES-256 key, so a pass phrase of any length fits.
    unsigned char k[32];
    unsigned int klen = 0;
    EVP_Digest(key.data(), key.size(), k, &klen, EVP_sha256(), nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, k, nullptr);
    // Input comes in whole 16-byte blocks and nothing is finalised, so no padding is wanted. ECB
    // carries no state from block to block, which lets one context serve every call.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    auto block = [&](const unsigned char* in, unsigned char* out) {
        int n = 0;
        EVP_EncryptUpdate(ctx, out, &n, in, 16);
    };
    unsigned char r[16] = {}, iv[16], o[16];
    // The starting register is the encryption of sixteen zero bytes, not a random value, so equal
    // text and key give equal output.
    block(r, iv);
    std::copy(iv, iv + 16, r);
    std::string out;
    for (unsigned char b : plain) {
        block(r, o);
        // Only the first byte of each encrypted register is used. The cipher byte, not the plain
        // one, then enters the register at the end, so a change reaches everything after it.
        const unsigned char e = b ^ o[0];
        std::copy(r + 1, r + 16, r);
        r[15] = e;
        out += static_cast<char>(e);
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

std::string base64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes: 10 bytes need 16 + 1. The resize below drops the NUL, which n does
    // not count.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

TEST(FieldCipher, MatchesByteByByteConstruction) {
    for (const std::string& plain : std::initializer_list<std::string>{"a", "id", "A_BancoDados", "ação", std::string(300, 'x')}) {
        for (const std::string key : {"", "kqpd8=!", "bemx4@walu"}) {
            EXPECT_EQ(FnCriptografia(plain, key), base64(referenceCipherBytes(plain, key))) << plain << "/" << key;
        }
    }
}

TEST(FieldCipher, LengthsAndPadding) {
    struct Case {
        // The cipher keeps the byte count, so only base64 lengthens the text: 10 bytes are three
        // full groups and one byte over, giving 16 characters with two pads.
        std::size_t bytes, chars, pads;
    } cases[] = {{1, 4, 2}, {2, 4, 1}, {3, 4, 0}, {10, 16, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        const std::string out = FnCriptografia(std::string(c.bytes, 'q'), "k");
        EXPECT_EQ(out.size(), c.chars) << c.bytes;
        EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '=')), c.pads) << c.bytes;
    }
    EXPECT_EQ(FnDecriptografia("", "k"), "");
}

TEST(FieldCipher, DeterministicAndChangesPropagateForwardOnly) {
    const std::string a = "Hello, world";
    std::string b = a;
    b[5] = ';';
    EXPECT_EQ(FnCriptografia(a, "pw"), FnCriptografia(a, "pw"));
    // Raw bytes are compared because a base64 character can mix bits of two neighbouring bytes,
    // which would blur where the change begins.
    const std::string ca = referenceCipherBytes(a, "pw"), cb = referenceCipherBytes(b, "pw");
    EXPECT_EQ(ca.substr(0, 5), cb.substr(0, 5));
    // Byte 5 must differ, having the same key stream but another plain byte. Later ones could
    // match by chance, yet with fixed inputs the outcome is the same in every run.
    for (std::size_t i = 5; i < ca.size(); ++i) EXPECT_NE(ca[i], cb[i]) << i;
}

TEST(FieldCipher, RoundTripsAndWrongKey) {
    // The last text passes its length, or the constructor would stop at the embedded NUL.
    for (const std::string& plain : std::initializer_list<std::string>{"ação", "€ and 漢字", "a|b\"c'd;e^f`g", std::string("\x01\x00\xff", 3)}) {
        const std::string enc = FnCriptografia(plain, "kqpd8=!");
        EXPECT_EQ(FnDecriptografia(enc, "kqpd8=!"), plain);
        // A wrong key raises no error; it gives other bytes of the same length.
        const std::string wrong = FnDecriptografia(enc, "other");
        EXPECT_EQ(wrong.size(), plain.size());
        EXPECT_NE(wrong, plain);
    }
    // Texts of every length around the blocks deciphered at once.
    for (std::size_t n = 1; n <= 200; n += n < 40 ? 1 : 23) {
        std::string plain(n, '\0');
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>((i * 131 + n) & 0xff);
        EXPECT_EQ(FnDecriptografia(FnCriptografia(plain, "kqpd8=!"), "kqpd8=!"), plain) << n;
    }
    // The key cache must not mix pass phrases up when they alternate.
    for (int i = 0; i < 20; ++i) {
        // Eleven phrases over twenty rounds: k0 to k8 each come back after ten others were used.
        const std::string key = "k" + std::to_string(i % 11);
        EXPECT_EQ(FnDecriptografia(FnCriptografia("value", key), key), "value");
    }
}

TEST(FieldCipher, LenientBase64) {
    EXPECT_EQ(FnDecriptografia("abc", "k"), "");  // shorter than one group
    const std::string enc = FnCriptografia("abcdef", "k");
    EXPECT_EQ(FnDecriptografia(enc + "xy", "k"), "abcdef");  // trailing leftovers ignored
    // Characters outside the alphabet count as zero and never stop the decoder.
    std::string damaged = enc;
    // The second character feeds the first two bytes of its group. Since '*' reads as zero, the
    // text changes only if an 'A', the base64 zero, was not already there.
    damaged[1] = '*';
    const std::string out = FnDecriptografia(damaged, "k");
    EXPECT_EQ(out.size(), 6u);
    EXPECT_NE(out, "abcdef");
    // A padded group in the middle ends that group only.
    const std::string one = FnCriptografia("a", "k");  // "xx=="
    // Only the size is checked: the second byte is deciphered after a different register, so it
    // need not be "a" again.
    EXPECT_EQ(FnDecriptografia(one + one, "k").size(), 2u);
}

TEST(SqlTexts, Numbers) {
    EXPECT_EQ(FnBoolToSQL(true), "1");
    EXPECT_EQ(FnBoolToSQL(false), "0");
    EXPECT_EQ(FnIntegerToSQL(-42), "-42");
    EXPECT_EQ(FnIntegerToSQL(2147483647), "2147483647");
    // At most two decimals, without trailing zeros or a negative zero. 0.125 and 0.375 are exact
    // in binary, so they are true ties and go to the even digit: 0.12 and 0.38.
    struct Case {
        double in;
        const char* out;
    } cases[] = {{29.7, "29.7"}, {210, "210"},  {1.0 / 3, "0.33"}, {0.001, "0"},
                 {-0.5, "-0.5"}, {-0.001, "0"}, {1234567.89, "1234567.89"}, {279.4, "279.4"},
                 {0.125, "0.12"}, {0.375, "0.38"}};
    for (const auto& c : cases) EXPECT_EQ(FnFloatToSQL(c.in), c.out) << c.in;
}

TEST(SqlTexts, FloatIgnoresCommaLocale) {
    const char* chosen = nullptr;
    // setlocale returns null for a locale that is not installed, so the first available one is
    // taken. C.UTF-8 comes last and itself uses a point.
    for (const char* loc : {"de_DE.UTF-8", "pt_BR.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, loc)) {
            chosen = loc;
            break;
        }
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(FnFloatToSQL(29.7), "29.7");
    EXPECT_EQ(FnFloatToSQL(1234567.89), "1234567.89");
    // Reached even when a comparison above fails, since EXPECT does not leave the test.
    std::setlocale(LC_ALL, "C");
}

TEST(SqlTexts, Dates) {
    EXPECT_EQ(FnDateTimeToSQL(45292.5), "2024-01-01 12:00:00");
    EXPECT_EQ(FnDateToSQL(45292.99), "2024-01-01");
    EXPECT_EQ(FnDateToSQL(0), "1899-12-30");
    // Less than half a millisecond before midnight already counts as the next day.
    EXPECT_EQ(FnDateTimeToSQL(45292.0 - 0.4 / 86400000.0), "2024-01-01 00:00:00");
    EXPECT_EQ(FnDateToSQL(45292.0 - 0.4 / 86400000.0), "2024-01-01");
    // 0.9 ms rounds to a whole millisecond before midnight, and the seconds are then cut, not
    // rounded.
    EXPECT_EQ(FnDateTimeToSQL(45292.0 - 0.9 / 86400000.0), "2023-12-31 23:59:59");

    EXPECT_DOUBLE_EQ(FnSQLToDateTime("2024-01-01 12:00:00"), 45292.5);
    EXPECT_DOUBLE_EQ(FnSQLToDateTime("2024-01-01"), 45292.0);
    EXPECT_EQ(FnDateTimeToSQL(FnSQLToDateTime("1999-02-28 23:59:58")), "1999-02-28 23:59:58");
    EXPECT_DOUBLE_EQ(FnSQLToDateTime("2024-02-29 06:00:00"), 45351.25);
    EXPECT_DOUBLE_EQ(FnSQLToDateTime("2024-1-2 3:4:5"), FnSQLToDateTime("2024-01-02 03:04:05"));
    // Unreadable text gives this day at midnight; a valid time beside a bad date is not kept.
    const double y2k = FnEncodeDate(2000, 1, 1);
    for (const char* bad : {"", "garbage", "2024-13-01", "2023-02-29", "2024/01/01", "2024-01-01 25:00:00",
                            "2024-04-31 10:00:00", "2023-02-29 10:00:00", "2100-02-29 00:00:00", "2024-00-10 10:00:00",
                            "2024-01-01 24:00:00", "2024-01-01 12:60:00", "2024-01-01 12:30:60", "2024-01-01 12:3a:00",
                            "2024-01-01T12:00:00"})
        EXPECT_DOUBLE_EQ(FnSQLToDateTime(bad), y2k) << bad;
}

TEST(Lists, Split) {
    EXPECT_EQ(FnSplit("a|b|c", 1), "b");
    EXPECT_EQ(FnSplit("a|b|c", 3), "");
    // Both indexes are zero-based and inclusive: 0 to 1 gives two pieces.
    EXPECT_EQ(FnSplit("a|b|c", '|', 0, 1), "a|b");
    EXPECT_EQ(FnSplit("a|b|c", '|', 1, 2), "b|c");
    EXPECT_EQ(FnSplit("abc", 0), "abc");
    EXPECT_EQ(FnSplit("abc", 1), "");
    EXPECT_EQ(FnSplit("a||c", 1), "");
    EXPECT_EQ(FnSplit("a||c", 2), "c");
    EXPECT_EQ(FnSplit("a|b|", 2), "");
    EXPECT_EQ(FnSplit("", 0), "");
    EXPECT_EQ(FnSplit("x;y", ';', 1), "y");
}

TEST(Lists, Counts) {
    EXPECT_EQ(FnStringCount("a|b|c", "|"), 2);
    EXPECT_EQ(FnStringCount("aaaa", "aa"), 2);
    // Without a separator the results are two thirds of the UTF-8 byte length, not characters:
    // "ação" has 6 bytes and gives 4, "€" has 3 and gives 2.
    EXPECT_EQ(FnStringCount("ação"), 4);
    EXPECT_EQ(FnStringCount("€"), 2);
    EXPECT_EQ(FnStringCount(std::string(1500, 'x')), 1000);
    EXPECT_EQ(FnStringCount(""), 0);
}

TEST(TextHelpers, DeleteReplaceContainsPad) {
    // With true each listed character is removed by itself; with false the whole string is one
    // unit.
    EXPECT_EQ(FnStringDelete("1.234,5", ".", true), "1234,5");
    EXPECT_EQ(FnStringDelete("1.234,5.6", ".,", true), "123456");
    EXPECT_EQ(FnStringDelete("a--b--c", "--", false), "abc");
    // Pairs are applied one after another over the whole text: a to b gives "bb", then b to a
    // gives "aa".
    EXPECT_EQ(FnStringReplace("ab", "ab", "ba"), "aa");
    EXPECT_TRUE(FnContainsText("Hello World", "WORLD", false));
    EXPECT_FALSE(FnContainsText("Hello", "x|", true));
    EXPECT_TRUE(FnContainsText("say \"hi\"", "\"`|", true));
    EXPECT_EQ(FnIntToStr(7, 3), "007");
    EXPECT_EQ(FnIntToStr(1234, 3), "1234");
    // The sign counts towards the width and the zeros go before it.
    EXPECT_EQ(FnIntToStr(-5, 4), "00-5");
}

TEST(MachineGuid, DerivedNeverRaw) {
    QTemporaryDir dir;
    const std::string id = "0123456789abcdef0123456789abcdef";
    const std::string path = dir.filePath("machine-id").toStdString();
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(path) << id << "\n";
    const std::string guid = FnMachineGuidFrom(path, "/nonexistent");
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_NE(guid, id);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(FnMachineGuidFrom("/nonexistent", path), guid);  // falls back to the second file
    EXPECT_EQ(FnMachineGuidFrom("/nonexistent", "/nonexistent2"), "");
    std::ofstream(path) << "not an id\n";
    EXPECT_EQ(FnMachineGuidFrom(path, "/nonexistent"), "");
}
