/*
 * Turns values into the texts the database stores and back, and holds the string helpers used
 * around them. The field cipher runs AES-256 in 8-bit feedback mode under a key hashed from the
 * pass phrase and wraps the result in base64; deciphering undoes the two in reverse order. Numbers
 * and dates become SQL texts through the date functions, and a date text that cannot be read gives
 * 2000-01-01. The rest splits, counts, strips and searches texts and derives an identifier for the
 * machine. The one state kept between calls is a per-thread cache of prepared ciphers.
 */
#include "formatos.h"

#include "dates.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace korvanta {

namespace {

// ---------------------------------------------------------------- cipher

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Derived key material of one pass phrase. The output depends only on the
// pass phrase and the value, so the key schedule and the initial register are
// kept and only the register is reset for each value.
struct CipherState {
    // Kept so that the cache can tell which pass phrase the state belongs to.
    std::string chave;
    std::array<unsigned char, 32> key{};
    std::array<unsigned char, 16> iv{};
    CipherCtx enc;
    CipherCtx ecb;  // the bare block cipher, for deciphering
};

// The key is the SHA-256 of the pass phrase, and the initial register is a zero block enciphered
// under that key, so the bare block cipher has to be ready before the feedback one. On false the
// state is half built and must not be used.
bool deriveState(CipherState& st, const std::string& chave) {
    st.chave = chave;
    unsigned int len = 0;
    if (EVP_Digest(chave.data(), chave.size(), st.key.data(), &len, EVP_sha256(), nullptr) != 1)
        return false;
    st.ecb.reset(EVP_CIPHER_CTX_new());
    if (!st.ecb || EVP_EncryptInit_ex(st.ecb.get(), EVP_aes_256_ecb(), nullptr, st.key.data(), nullptr) != 1)
        return false;
    // Input comes in whole blocks of 16 bytes, so no padding is wanted.
    EVP_CIPHER_CTX_set_padding(st.ecb.get(), 0);
    const unsigned char zero[16] = {};
    int out = 0;
    if (EVP_EncryptUpdate(st.ecb.get(), st.iv.data(), &out, zero, 16) != 1 || out != 16) return false;
    st.enc.reset(EVP_CIPHER_CTX_new());
    if (!st.enc) return false;
    return EVP_EncryptInit_ex(st.enc.get(), EVP_aes_256_cfb8(), nullptr, st.key.data(), st.iv.data()) == 1;
}

// A handful of pass phrases are in use at once (project files, configuration,
// language table, remote parameters); a small most-recently-used list holds them.
CipherState* stateFor(const std::string& chave) {
    // One list per thread: the contexts change while they work and take no lock, so two threads
    // must not share them. The returned pointer stays good while entries move about, since only
    // the owning pointers move, but a later call with a new pass phrase may drop its state. Use it
    // at once and do not store it.
    thread_local std::vector<std::unique_ptr<CipherState>> cache;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->chave == chave) {
            if (i != 0) std::swap(cache[0], cache[i]);
            return cache[0].get();
        }
    }
    auto st = std::make_unique<CipherState>();
    // A state that could not be derived is not cached, so the next call tries again.
    if (!deriveState(*st, chave)) return nullptr;
    // The list is full at eight; the last entry goes before the new one takes the front.
    if (cache.size() >= 8) cache.pop_back();
    cache.insert(cache.begin(), std::move(st));
    return cache[0].get();
}

bool cifraCfb8(CipherState& st, const unsigned char* in, std::size_t n, unsigned char* out) {
    // Restart the register at the initial vector; the key schedule is kept.
    if (EVP_EncryptInit_ex(st.enc.get(), nullptr, nullptr, nullptr, st.iv.data()) != 1) return false;
    int len = 0;
    // This mode gives one byte out for each byte in, so any other length counts as a failure.
    return EVP_EncryptUpdate(st.enc.get(), out, &len, in, static_cast<int>(n)) == 1 &&
           static_cast<std::size_t>(len) == n;
}

// Each byte is deciphered with the block cipher of the sixteen bytes before
// it in the initial vector followed by the cipher text: all of them known
// before any byte is deciphered, so the blocks go through the cipher
// together rather than one after another.
bool decifraCfb8(CipherState& st, const unsigned char* in, std::size_t n, unsigned char* out) {
    // Bytes handled per call of the block cipher. It sets the buffer sizes only; the result does
    // not depend on it.
    constexpr std::size_t kLote = 32;
    std::array<unsigned char, kLote * 16> registros, cifrados;
    // The batch's registers, one byte apart: the first register, then the
    // cipher text of the batch but for its last byte.
    std::array<unsigned char, kLote + 15> janela;
    for (std::size_t i0 = 0; i0 < n; i0 += kLote) {
        const std::size_t m = std::min(kLote, n - i0);
        // The first batch starts from the initial vector, later ones from the 16 cipher bytes
        // before them: at i0 = 32 these are in[16] to in[31]. For that reason `out` must not be
        // the same buffer as `in`, or those bytes would already be overwritten.
        for (std::size_t j = 0; j < 16; ++j) janela[j] = i0 + j < 16 ? st.iv[i0 + j] : in[i0 + j - 16];
        // The last byte of the batch is left out because no register in this batch follows it.
        std::memcpy(janela.data() + 16, in + i0, m - 1);
        // Register k is the window from offset k. For byte 3 of the first batch that is iv[3] to
        // iv[15] followed by in[0] to in[2].
        for (std::size_t k = 0; k < m; ++k) std::memcpy(registros.data() + 16 * k, janela.data() + k, 16);
        int len = 0;
        if (EVP_EncryptUpdate(st.ecb.get(), cifrados.data(), &len, registros.data(), static_cast<int>(16 * m)) != 1 ||
            static_cast<std::size_t>(len) != 16 * m)
            return false;
        // Only the first byte of each enciphered block serves as key stream; the other fifteen are
        // dropped.
        for (std::size_t k = 0; k < m; ++k) out[i0 + k] = in[i0 + k] ^ cifrados[16 * k];
    }
    return true;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const unsigned char* p, std::size_t n) {
    std::string out;
    // The exact length of the result, padding included: 5 bytes give 7 / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    // One byte left over fills two characters, its last four bits padded with zeros: the byte 0x41
    // becomes "QQ==".
    if (n - i == 1) {
        const unsigned v = p[i] << 16;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

unsigned b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;  // characters outside the alphabet count as 0
}

// Lenient: whole groups of four only, never fails.
std::string base64Decode(const std::string& s) {
    // One to three characters left after the last whole group are ignored, so a text shorter than
    // four gives nothing. A '=' shortens its own group only, and reading goes on with the next
    // one.
    std::string out;
    out.reserve(s.size() / 4 * 3);
    for (std::size_t i = 0; i + 4 <= s.size(); i += 4) {
        const unsigned v = (b64Value(s[i]) << 18) | (b64Value(s[i + 1]) << 12) |
                           (b64Value(s[i + 2]) << 6) | b64Value(s[i + 3]);
        out += static_cast<char>((v >> 16) & 0xFF);
        if (s[i + 2] == '=') continue;
        out += static_cast<char>((v >> 8) & 0xFF);
        if (s[i + 3] == '=') continue;
        out += static_cast<char>(v & 0xFF);
    }
    return out;
}

// ---------------------------------------------------------------- dates

std::string pad(std::int64_t v, int width) {
    // The width counts digits without the sign: -5 at width 4 gives "-0005".
    std::string s = std::to_string(v < 0 ? -v : v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return v < 0 ? "-" + s : s;
}

bool readNumber(const std::string& s, std::size_t& pos, std::size_t digits, int& out) {
    // Wants exactly `digits` digits. On failure neither `pos` nor `out` changes.
    if (pos + digits > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += digits;
    out = v;
    return true;
}

// Reads 1 or 2 digits, as a lenient date-time parser does for time fields.
bool readShort(const std::string& s, std::size_t& pos, int& out) {
    // Stops after the second digit; a third one is left for the caller, which then finds it where
    // a separator should be.
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
    int v = s[pos++] - '0';
    if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    out = v;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- cipher API

void FnPreparaCifra() {
    // Runs one derivation on a local state that is then dropped. The cache stays untouched, and
    // what remains is the set-up OpenSSL does on first use.
    CipherState st;
    deriveState(st, std::string());
}

std::string FnCriptografia(const std::string& Entrada, const std::string& Chave) {
    // An empty value stays empty instead of being enciphered. A failure of the cipher gives empty
    // text as well, so the caller cannot tell the two apart by the result.
    if (Entrada.empty()) return {};
    CipherState* st = stateFor(Chave);
    if (!st) return {};
    std::string out(Entrada.size(), '\0');
    if (!cifraCfb8(*st, reinterpret_cast<const unsigned char*>(Entrada.data()), Entrada.size(),
                   reinterpret_cast<unsigned char*>(out.data())))
        return {};
    return base64Encode(reinterpret_cast<const unsigned char*>(out.data()), out.size());
}

std::string FnDecriptografia(const std::string& Entrada, const std::string& Chave) {
    if (Entrada.empty()) return {};
    // The base64 layer comes off first. The result has one byte for each decoded byte, and a text
    // too short to hold a group of four gives empty text.
    std::string bytes = base64Decode(Entrada);
    if (bytes.empty()) return {};
    CipherState* st = stateFor(Chave);
    if (!st) return {};
    std::string out(bytes.size(), '\0');
    if (!decifraCfb8(*st, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                     reinterpret_cast<unsigned char*>(out.data())))
        return {};
    return out;
}

// ---------------------------------------------------------------- SQL texts

std::string FnBoolToSQL(bool Entrada) { return Entrada ? "1" : "0"; }

std::string FnIntegerToSQL(std::int32_t Entrada) { return std::to_string(Entrada); }

// Writes at most two decimals with a point and no trailing zeros: 12.347 gives 1234.7, rounds to
// 1235 and comes out as "12.35", while 12.30 comes out as "12.3".
std::string FnFloatToSQL(double Entrada) {
    // Multiplying back by 0.01 can leave a tiny binary error; the 15 significant digits asked for
    // below keep it out of the text.
    const double v = std::nearbyint(Entrada / 0.01) * 0.01;
    if (v == 0.0 || std::isnan(v)) return "0";  // also turns -0 into 0
    char buf[64];
    // to_chars ignores the C locale, so a comma decimal separator never leaks in.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // Values from 1e15 up come with an exponent, which is set apart so that trimming touches the
    // digits before it only.
    const auto e = s.find('e');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    const std::string exp = e == std::string::npos ? "" : s.substr(e);
    // Without the test for a point, the whole number 100 would be trimmed to 1.
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

std::string FnDateToSQL(double Entrada) {
    // Decodes the full moment, not just the day, so that the date rounds as it does in
    // FnDateTimeToSQL: a value within half a millisecond of midnight belongs to the next day in
    // both.
    const CivilDate d = FnDecodeDateTime(Entrada).date;
    return pad(d.year, 4) + "-" + pad(d.month, 2) + "-" + pad(d.day, 2);
}

std::string FnDateTimeToSQL(double Entrada) {
    const CivilMoment m = FnDecodeDateTime(Entrada);
    return pad(m.date.year, 4) + "-" + pad(m.date.month, 2) + "-" + pad(m.date.day, 2) + " " + pad(m.hour, 2) + ":" +
           pad(m.minute, 2) + ":" + pad(m.second, 2);
}

namespace {

// Whether year, month and day name a day of the calendar.
bool diaExiste(int ano, int mes, int dia) {
    // February has 29 here, and the last test below takes that day away in common years: 2000
    // keeps it, 1900 does not. The month is tested before it serves as an index.
    static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes >= 1 && mes <= 12 && dia >= 1 && dia <= kDias[mes - 1] && (mes != 2 || dia != 29 || bissexto);
}

}  // namespace

double FnSQLToDateTime(const std::string& Entrada) {
    // The form every save writes, "YYYY-MM-DD HH:MM:SS", read at once: a
    // project holds one or two of them in each of its records.
    if (const std::string& f = Entrada; f.size() == 19 && f[4] == '-' && f[7] == '-' && f[10] == ' ' &&
                                        f[13] == ':' && f[16] == ':') {
        bool digitos = true;
        // All fourteen digit places are tested first, since `numero` below does not check what it
        // reads.
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) digitos = digitos && f[i] >= '0' && f[i] <= '9';
        if (digitos) {
            const auto numero = [&](std::size_t i, std::size_t n) {
                int v = 0;
                for (std::size_t k = i; k < i + n; ++k) v = v * 10 + (f[k] - '0');
                return v;
            };
            const int y = numero(0, 4), mo = numero(5, 2), d = numero(8, 2);
            const int h = numero(11, 2), mi = numero(14, 2), s = numero(17, 2);
            // A text with a field out of range, such as "2024-02-30 10:00:00", goes on to the
            // slower reading, which refuses it too and gives the fallback.
            if (diaExiste(y, mo, d) && h <= 23 && mi <= 59 && s <= 59) return FnEncodeDateTime({{y, mo, d}, h, mi, s});
        }
    }
    // The slower reading also takes one-digit fields other than the year, a date without a time,
    // and a time without seconds: "2024-1-5 7:30" is valid.
    const double fallback = FnEncodeDate(2000, 1, 1);
    std::size_t p = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readNumber(Entrada, p, 4, y) || p >= Entrada.size() || Entrada[p++] != '-') return fallback;
    if (!readShort(Entrada, p, mo) || p >= Entrada.size() || Entrada[p++] != '-') return fallback;
    if (!readShort(Entrada, p, d)) return fallback;
    if (!diaExiste(y, mo, d)) return fallback;
    if (p < Entrada.size()) {
        // Once anything follows the day, it must be a space with at least hours and minutes after
        // it; a lone trailing space gives the fallback.
        if (Entrada[p++] != ' ') return fallback;
        if (!readShort(Entrada, p, h) || p >= Entrada.size() || Entrada[p++] != ':') return fallback;
        if (!readShort(Entrada, p, mi)) return fallback;
        if (p < Entrada.size()) {
            if (Entrada[p++] != ':' || !readShort(Entrada, p, s)) return fallback;
        }
        // Leftover characters, such as fractions of a second, refuse the whole text and not just
        // the excess.
        if (p != Entrada.size()) return fallback;
        if (h > 23 || mi > 59 || s > 59) return fallback;
    }
    return FnEncodeDateTime({{y, mo, d}, h, mi, s});
}

// ---------------------------------------------------------------- lists

std::string FnSplit(const std::string& Input, int S) {
    // Both bounds are the same, so one field comes back. S counts from 0 and must fit in 16 bits.
    return FnSplit(Input, '|', static_cast<std::int16_t>(S), static_cast<std::int16_t>(S));
}

std::string FnSplit(const std::string& Input, char SChar, int S) {
    return FnSplit(Input, SChar, static_cast<std::int16_t>(S), static_cast<std::int16_t>(S));
}

// Returns fields SInicio to SFim, counted from 0, with the separators between them: fields 1 to 2
// of "a|b|c" are "b|c". When SFim lies past the last field the result is empty, not the part that
// exists, and so looks the same as an empty field.
std::string FnSplit(const std::string& Input, char SChar, std::int16_t SInicio, std::int16_t SFim) {
    if (SInicio < 0 || SFim < SInicio) return {};
    // Field starts: byte offsets of each field; a field ends before the next separator.
    std::size_t start = 0;
    int field = 0;
    std::size_t from = std::string::npos;
    for (std::size_t i = 0; i <= Input.size(); ++i) {
        // The end of the text closes the last field as a separator would, so an empty text holds
        // one empty field.
        const bool atEnd = i == Input.size();
        if (!atEnd && Input[i] != SChar) continue;
        if (field == SInicio) from = start;
        if (field == SFim) return from == std::string::npos ? std::string{} : Input.substr(from, i - from);
        ++field;
        start = i + 1;
        if (atEnd) break;
    }
    return {};
}

int FnStringCount(const std::string& Entrada, const std::string& Character) {
    if (Character.empty()) return 0;
    int count = 0;
    std::size_t i = 0;
    while (i < Entrada.size()) {
        // Matches do not overlap, as the search resumes after each one: "aaaa" holds "aa" twice.
        if (Entrada.compare(i, Character.size(), Character) == 0) {
            ++count;
            i += Character.size();
        } else {
            ++i;
        }
    }
    return count;
}

int FnStringCount(const std::string& Entrada) {
    // Each step drops one byte, keeps at most the next 1000 and, when the new
    // first byte belongs to a multi-byte character, drops that one too.
    int count = 0;
    // Counts steps, not exact characters. After the first step at most 1000 bytes remain in view,
    // so a thousand ASCII letters give 1000, but a thousand two-byte characters give 501.
    std::size_t pos = 0;
    std::size_t end = Entrada.size();
    while (pos < end && count < 1000) {
        ++pos;
        end = std::min(end, pos + 1000);
        if (pos < end && static_cast<unsigned char>(Entrada[pos]) >= 0x80) ++pos;
        ++count;
    }
    return count;
}

std::string FnStringDelete(const std::string& Entrada, const std::string& Retira, bool Particionado) {
    auto removeAll = [](std::string s, const std::string& what) {
        // An empty text would match everywhere without moving forward, and the loop would never
        // end.
        if (what.empty()) return s;
        std::string out;
        out.reserve(s.size());
        std::size_t i = 0;
        while (i < s.size()) {
            if (s.compare(i, what.size(), what) == 0) {
                i += what.size();
            } else {
                out += s[i++];
            }
        }
        return out;
    };
    // The whole text is removed in a single pass, and the result is not searched again: taking
    // "ab" out of "aabb" leaves "ab".
    if (!Particionado) return removeAll(Entrada, Retira);
    std::string out = Entrada;
    const int n = FnStringCount(Retira);
    for (int i = 0; i < n && i < static_cast<int>(Retira.size()); ++i) out = removeAll(out, std::string(1, Retira[i]));
    return out;
}

std::string FnStringReplace(const std::string& Entrada, const std::string& Retira, const std::string& Acrescenta) {
    std::string out = Entrada;
    // Characters pair up by position, and the surplus of the longer list is ignored. The pairs
    // apply one after another to the same text, so with "ab" and "bc" an 'a' first becomes 'b' and
    // then 'c'.
    const std::size_t n = std::min(Retira.size(), Acrescenta.size());
    for (std::size_t i = 0; i < n; ++i)
        for (char& c : out)
            if (c == Retira[i]) c = Acrescenta[i];
    return out;
}

bool FnContainsText(const std::string& Entrada, const std::string& Subtexto, bool Particionado) {
    // Decoded from UTF-8 so that ignoring case works for accented letters too, not only for ASCII.
    const QString hay = QString::fromUtf8(Entrada.data(), static_cast<qsizetype>(Entrada.size()));
    const QString needle = QString::fromUtf8(Subtexto.data(), static_cast<qsizetype>(Subtexto.size()));
    if (!Particionado) return hay.contains(needle, Qt::CaseInsensitive);
    // Here a single character of Subtexto is enough. An empty Subtexto finds nothing, whereas the
    // whole-text search above finds it in every text.
    for (const QChar c : needle)
        if (hay.contains(c, Qt::CaseInsensitive)) return true;
    return false;
}

std::string FnIntToStr(std::int32_t Input, std::int16_t Casas) {
    std::string s = std::to_string(Input);
    // A number already as long as Casas is kept whole, and 7 with Casas 3 gives "007". Comparing
    // as int first keeps a small or negative Casas away from the unsigned subtraction.
    if (static_cast<int>(s.size()) < Casas) s.insert(0, static_cast<std::size_t>(Casas) - s.size(), '0');
    return s;
}

// ---------------------------------------------------------------- machine id

std::string FnMachineGuidFrom(const std::string& primaryPath, const std::string& fallbackPath) {
    // The second path is tried whenever the first gives no usable id, whether the file is missing,
    // malformed or fails in the hash. Empty text means that neither worked.
    for (const std::string& path : {primaryPath, fallbackPath}) {
        std::ifstream in(path);
        std::string line;
        if (!in || !std::getline(in, line)) continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() != 32) continue;
        unsigned char id[16];
        bool ok = true;
        for (int i = 0; i < 16 && ok; ++i) {
            auto res = std::from_chars(line.data() + 2 * i, line.data() + 2 * i + 2, id[i], 16);
            // Both characters must be hexadecimal digits: "4g" would read as 4 but stop one
            // character early.
            ok = res.ec == std::errc{} && res.ptr == line.data() + 2 * i + 2;
        }
        if (!ok) continue;
        // Keyed with the machine id over a fixed application id, so the raw id
        // never leaves the machine and other programs cannot correlate it.
        static constexpr unsigned char kAppId[16] = {0x6b, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x74, 0x61,
                                                     0x2d, 0x8a, 0x41, 0x5c, 0x93, 0x07, 0xe2, 0x1d};
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macLen = 0;
        if (!HMAC(EVP_sha256(), id, sizeof id, kAppId, sizeof kAppId, mac, &macLen) || macLen < 16) continue;
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        // The first 16 of the 32 bytes of the hash are written as 32 lowercase digits, the same
        // length as the machine id itself.
        for (int i = 0; i < 16; ++i) {
            out += kHex[mac[i] >> 4];
            out += kHex[mac[i] & 15];
        }
        return out;
    }
    return {};
}

// The files are read again on each call; nothing is kept.
std::string FnMachineGuid() { return FnMachineGuidFrom("/etc/machine-id", "/var/lib/dbus/machine-id"); }

}  // namespace korvanta
