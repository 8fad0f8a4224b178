/*
 * Converts between CP932 and UTF-8 through iconv, and uses the same conversion loop to find
 * invalid bytes. Converter owns one iconv descriptor for a single call and pushes the bytes
 * through a fixed buffer. At each spot that cannot be converted, it calls a callback that says how
 * many bytes to skip and what to emit instead. decode, encode and the two validity checks differ
 * only in that callback, and unrepresentable round-trips text through encode and decode.
 */
#include "common/cp932.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP932 converter");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts in, calling onBad(skipBytes) for each sequence that cannot be
    // converted; onBad returns the replacement to emit.
    template <typename OnBad> QByteArray run(const QByteArray &in, OnBad onBad)
    {
        QByteArray out;
        out.reserve(in.size() * 2 + 16);
        char *src = const_cast<char *>(in.constData());
        size_t srcLeft = size_t(in.size());
        char buf[1024];
        // Resets the conversion state, so each run starts clean whatever an earlier call left in
        // the descriptor.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char *dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, int(dst - buf));
            if (r != size_t(-1))
                continue;
            // E2BIG only means the buffer filled; what fit was already appended above, so the loop
            // simply converts on into an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end): replace and move on.
            const auto [skip, replacement] = onBad(src, srcLeft);
            out.append(replacement);
            src += skip;
            srcLeft -= skip;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// Length in bytes of the UTF-8 sequence starting at p.
size_t utf8Length(const char *p, size_t left)
{
    const auto c = static_cast<unsigned char>(*p);
    // Classifies the lead byte: 0xE3 has top nibble 0xE, giving 3, while a stray continuation byte
    // such as 0x80 counts as 1, so it is skipped alone; the result is clamped to the bytes left.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, left);
}

} // namespace

namespace Cp932 {

QString decode(const QByteArray &bytes)
{
    Converter c("UTF-8", "CP932");
    const QByteArray utf8 =
        c.run(bytes, [](const char *, size_t) { return std::pair<size_t, QByteArray>(1, QByteArray("\xEF\xBF\xBD")); });
    return QString::fromUtf8(utf8);
}

QByteArray encode(const QString &text)
{
    Converter c("CP932", "UTF-8");
    // The whole UTF-8 character is skipped, so an unencodable 4-byte character yields one "?"
    // rather than four.
    return c.run(text.toUtf8(), [](const char *p, size_t left) {
        return std::pair<size_t, QByteArray>(utf8Length(p, left), QByteArray("?"));
    });
}

namespace {

qsizetype firstInvalid(const char *encoding, const QByteArray &bytes)
{
    Converter c("UTF-8", encoding);
    qsizetype at = -1;
    // Only the first offset is kept; later bad bytes are skipped one at a time with nothing
    // emitted, and the converted output is thrown away.
    c.run(bytes, [&at, &bytes](const char *p, size_t) {
        if (at < 0)
            at = p - bytes.constData();
        return std::pair<size_t, QByteArray>(1, QByteArray());
    });
    return at;
}

} // namespace

qsizetype invalidAt(const QByteArray &bytes)
{
    return firstInvalid("CP932", bytes);
}

qsizetype invalidUtf8At(const QByteArray &bytes)
{
    return firstInvalid("UTF-8", bytes);
}

QString unrepresentable(const QString &text)
{
    // The whole text is tried first, so the per-character loop runs only when something is lost.
    if (decode(encode(text)) == text)
        return {};
    QString found;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!found.contains(one) && decode(encode(one)) != one)
            found += one;
    }
    return found;
}

} // namespace Cp932
